/*
 * Turns synthesised float audio into 16-bit clips and supplies the oscillator setup, hash noise
 * and note pitches used to build it.
 */
#include "platform/audio/internal/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv::audio_detail {

AudioClip SynthBuffer::to_clip(std::string name, float peak) const {
    float max_abs = 0.0f;
    for (std::size_t i = 0; i < frames(); ++i) {
        max_abs = std::max({max_abs, std::fabs(left_[i]), std::fabs(right_[i])});
    }
    // One gain for both channels keeps the stereo balance, and a silent buffer gets 0 instead of a
    // division by zero. With peak 0.5 and a loudest sample of 2, the gain is 8191.75 and that
    // sample lands near 16384.
    const float gain = max_abs > 0.0f ? peak * 32767.0f / max_abs : 0.0f;
    std::vector<std::int16_t> pcm(2 * frames());
    for (std::size_t i = 0; i < frames(); ++i) {
        pcm[2 * i] = std::int16_t(std::lrint(std::clamp(left_[i] * gain, -32767.0f, 32767.0f)));
        pcm[2 * i + 1] =
            std::int16_t(std::lrint(std::clamp(right_[i] * gain, -32767.0f, 32767.0f)));
    }
    return AudioClip::from_pcm(std::move(name), std::move(pcm));
}

Phasor::Phasor(double hz, double start_phase)
    : c_(std::cos(start_phase)),
      s_(std::sin(start_phase)),
      dc_(std::cos(kTwoPi * hz / AudioClip::kSampleRate)),
      ds_(std::sin(kTwoPi * hz / AudioClip::kSampleRate)) {}

float noise(std::uint32_t seed, std::uint32_t i) {
    // lowbias32 integer hash (public domain); good enough spectrum for clicks and hats.
    std::uint32_t x = i * 0x9E3779B9u ^ (seed + 0x7F4A7C15u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // Dividing by 2^31 maps the hash to 0..2 before the shift: 0 gives -1, 2^31 gives 0.
    return float(x) / 2147483648.0f - 1.0f;
}

double note_hz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

}  // namespace qv::audio_detail
