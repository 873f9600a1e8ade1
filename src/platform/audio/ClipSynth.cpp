#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/internal/SynthBuffer.h"

namespace qv {

using audio_detail::kTwoPi;
using audio_detail::noise;
using audio_detail::Phasor;
using audio_detail::SynthBuffer;

namespace {

constexpr double kRate = AudioClip::kSampleRate;

// 0..1 ramp over the first `attack_s` and the last `release_s` of `length_s`: no clip starts or
// ends on a step.
double edges(double t, double length_s, double attack_s, double release_s) {
    const double in = std::min(1.0, t / attack_s);
    const double out = std::min(1.0, (length_s - t) / release_s);
    return std::max(0.0, std::min(in, out));
}

}  // namespace

AudioClip synth_click() {
    const double length_s = 0.035;
    SynthBuffer buffer(kClickFrames);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        const double t = double(i) / kRate;
        // A bright tick (2.2 kHz, 4 ms decay) over a softer body (900 Hz, 8 ms) and a burst of
        // noise for the attack.
        const double tick = 0.6 * std::sin(kTwoPi * 2200.0 * t) * std::exp(-t / 0.004);
        const double body = 0.35 * std::sin(kTwoPi * 900.0 * t) * std::exp(-t / 0.008);
        const double snap = 0.3 * noise(1, std::uint32_t(i)) * std::exp(-t / 0.0015);
        const float s = float((tick + body + snap) * edges(t, length_s, 0.0003, 0.004));
        buffer.add(i, s, s);
    }
    return buffer.to_clip("click", 0.45f);
}

namespace {

constexpr double kSensorHz = 2000.0;  // a whole number of cycles in the tone's half second

// The sensor's voice: the pitch with a little of its octave, so it cuts through the engine.
double sensor_voice(double t) {
    return std::sin(kTwoPi * kSensorHz * t) + 0.25 * std::sin(kTwoPi * 2.0 * kSensorHz * t);
}

}  // namespace

AudioClip synth_sensor_beep() {
    const double length_s = 0.09;
    SynthBuffer buffer(kSensorBeepFrames);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        const double t = double(i) / kRate;
        const float s = float(sensor_voice(t) * edges(t, length_s, 0.004, 0.012));
        buffer.add(i, s, s);
    }
    return buffer.to_clip("sensor_beep", 0.4f);
}

AudioClip synth_sensor_tone() {
    SynthBuffer buffer(kSensorToneFrames);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        const float s = float(sensor_voice(double(i) / kRate));
        buffer.add(i, s, s);
    }
    return buffer.to_clip("sensor_tone", 0.4f);
}

AudioClip synth_hit_thump() {
    const double length_s = 0.45;
    SynthBuffer buffer(kHitThumpFrames);
    double phase = 0.0;
    double thud = 0.0;  // low-passed noise for the impact
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        const double t = double(i) / kRate;
        // The body drops from 120 Hz to 45 Hz within ~0.1 s, as a panel does when struck.
        const double hz = 45.0 + 75.0 * std::exp(-t / 0.05);
        phase += kTwoPi * hz / kRate;
        const double body = (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) * std::exp(-t / 0.12);
        thud += (noise(2, std::uint32_t(i)) - thud) * 0.08;  // ~560 Hz one-pole low-pass
        const double impact = 2.5 * thud * std::exp(-t / 0.012);
        // Gentle saturation thickens the body without hard clipping.
        const double x = std::tanh(1.5 * (body + impact)) / std::tanh(1.5);
        const float s = float(x * edges(t, length_s, 0.002, 0.02));
        buffer.add(i, s, s);
    }
    return buffer.to_clip("hit_thump", 0.8f);
}

AudioClip synth_engine_hum() {
    // Every partial has a whole number of cycles in the 1 s clip, so frame 44100 would equal
    // frame 0 and the loop has no seam at any pitch.
    const std::size_t frames = kEngineHumFrames;
    SynthBuffer buffer(frames);
    constexpr int kHarmonics = 32;
    const double f0 = 60.0;  // Hz at pitch 1
    std::vector<double> amp;
    std::vector<Phasor> left;
    std::vector<Phasor> right;
    for (int k = 1; k <= kHarmonics; ++k) {
        // Falling spectrum with the odd harmonics stronger: a throaty, exhaust-like buzz.
        amp.push_back((k % 2 == 1 ? 1.3 : 0.8) / std::pow(double(k), 1.1));
        const double phase_l = kTwoPi * (0.5 + 0.5 * noise(3, std::uint32_t(k)));
        // Higher partials get their own phase on the right for a little width.
        const double phase_r = k > 8 ? kTwoPi * (0.5 + 0.5 * noise(4, std::uint32_t(k))) : phase_l;
        left.emplace_back(f0 * k, phase_l);
        right.emplace_back(f0 * k, phase_r);
    }
    // Firing pulses every other cycle (30 Hz) and a slow 2 Hz swell keep it from sounding like a
    // plain buzz.
    Phasor pulse(30.0, 0.3);
    Phasor swell(2.0);
    for (std::size_t i = 0; i < frames; ++i) {
        double l = 0.0;
        double r = 0.0;
        for (int k = 0; k < kHarmonics; ++k) {
            l += amp[std::size_t(k)] * left[std::size_t(k)].sin();
            r += amp[std::size_t(k)] * right[std::size_t(k)].sin();
            left[std::size_t(k)].step();
            right[std::size_t(k)].step();
        }
        const double gain = (1.0 + 0.35 * pulse.sin()) * (1.0 + 0.08 * swell.sin());
        pulse.step();
        swell.step();
        buffer.add(i, float(l * gain), float(r * gain));
    }
    return buffer.to_clip("engine_hum", 0.5f);
}

std::span<const BuiltInSound> built_in_sounds() {
    static constexpr BuiltInSound kSounds[] = {
        {"music_loop", kMusicLoopFrames, &synth_music_loop, true},
        {"ambience_day", kAmbienceFrames, &synth_ambience_day, true},
        {"ambience_night", kAmbienceFrames, &synth_ambience_night, true},
        {"tyre_squeal", kTyreSquealFrames, &synth_tyre_squeal, true},
        {"hit_pillar", kHitPillarFrames, &synth_hit_pillar, false},
        {"engine_hum", kEngineHumFrames, &synth_engine_hum, true},
        {"hit_car", kHitCarFrames, &synth_hit_car, false},
        {"hit_cone", kHitConeFrames, &synth_hit_cone, false},
        {"hit_wall", kHitWallFrames, &synth_hit_wall, false},
        {"hit_thump", kHitThumpFrames, &synth_hit_thump, false},
        {"kerb_bump", kKerbBumpFrames, &synth_kerb_bump, false},
        {"sensor_tone", kSensorToneFrames, &synth_sensor_tone, true},
        {"sensor_beep", kSensorBeepFrames, &synth_sensor_beep, false},
        {"click", kClickFrames, &synth_click, false},
    };
    return kSounds;
}

}  // namespace qv
