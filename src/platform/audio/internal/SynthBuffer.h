#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qv::audio_detail {

inline constexpr double kTwoPi = 6.283185307179586;

// A float stereo buffer the synthesised clips are built in, 44.1 kHz. Writes wrap around the
// end, so a loop whose notes ring past its last frame continues them at its start: played over
// and over, the loop has no seam.
class SynthBuffer {
public:
    explicit SynthBuffer(std::size_t frames) : left_(frames, 0.0f), right_(frames, 0.0f) {}

    std::size_t frames() const { return left_.size(); }

    void add(std::size_t frame, float left, float right) {
        std::size_t i = frame;
        while (i >= left_.size()) i -= left_.size();  // cheaper than %: notes overhang by < 1 loop
        left_[i] += left;
        right_[i] += right;
    }
    float left(std::size_t frame) const { return left_[frame % left_.size()]; }
    float right(std::size_t frame) const { return right_[frame % right_.size()]; }

    // Scales to `peak` (0..1 of full scale) and rounds to 16 bits. Normalising keeps levels
    // between clips comparable however many voices a clip stacks.
    AudioClip to_clip(std::string name, float peak) const;

private:
    std::vector<float> left_;
    std::vector<float> right_;
};

// Sine and cosine of a phase advancing at a fixed rate, by rotation instead of a sin() call per
// frame (the synthesised clips would otherwise take a noticeable part of a second to build).
// Double precision keeps the drift far below 16-bit resolution over minutes of frames.
class Phasor {
public:
    Phasor(double hz, double start_phase = 0.0);
    double sin() const { return s_; }
    double cos() const { return c_; }
    void step() {
        const double c = c_ * dc_ - s_ * ds_;
        s_ = s_ * dc_ + c_ * ds_;
        c_ = c;
    }

private:
    double c_, s_, dc_, ds_;
};

// Deterministic white noise in -1..1 for frame `i` of stream `seed`: no state, so any frame can
// be evaluated in any order and a clip is identical on every run.
float noise(std::uint32_t seed, std::uint32_t i);

// Frequency in Hz of MIDI note `note` (69 = A4 = 440 Hz).
double note_hz(int note);

}  // namespace qv::audio_detail
