#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/internal/SynthBuffer.h"

namespace qv::audio_detail {

// Small building blocks for the synthesised sounds: filters, ringing modes, a room and a loop
// that runs into its own start. All run at 44.1 kHz, one call a frame.

inline constexpr double kSynthRate = AudioClip::kSampleRate;

// One-pole low-pass at `hz` (-3 dB): softens noise into rumble or wind.
class LowPass {
public:
    explicit LowPass(double hz) : a_(1.0 - std::exp(-kTwoPi * hz / kSynthRate)) {}
    double operator()(double x) { return y_ += a_ * (x - y_); }

private:
    double a_;
    double y_ = 0.0;
};

// Two-pole band-pass around `hz`, peak gain 1 (the usual biquad cookbook form). `q` is the
// centre over the width: 0.7 a broad band, 10 a ringing tone.
class BandPass {
public:
    BandPass(double hz, double q) { tune(hz, q); }
    // Moves the band without a jump in the output (the state is kept).
    void tune(double hz, double q) {
        const double w = kTwoPi * hz / kSynthRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Noise that wanders smoothly in about -1..1, changing about `hz` times a second: for gusts,
// swells and the wobble of a tyre's pitch. Stream `seed` gives the same curve every run.
class Wander {
public:
    Wander(std::uint32_t seed, double hz) : seed_(seed), step_(hz / kSynthRate) {}
    double next() {
        // Smoothly eased steps (3f^2 - 2f^3) between random values at whole units of `pos_`.
        const double whole = std::floor(pos_);
        const double f = pos_ - whole;
        const double a = noise(seed_, std::uint32_t(whole));
        const double b = noise(seed_, std::uint32_t(whole) + 1);
        pos_ += step_;
        const double ease = f * f * (3.0 - 2.0 * f);
        return a + (b - a) * ease;
    }

private:
    std::uint32_t seed_;
    double step_;
    double pos_ = 0.0;
};

// A struck mode: a sine at `hz` starting at `start`, `amp` loud, falling to 1/e in `decay_s`,
// added to `out` (both sides, the right one scaled by `right`). Stops below 1/1000 of `amp`.
inline void ring(SynthBuffer& out, std::size_t start, double hz, double decay_s, double amp,
                 double right = 1.0) {
    Phasor p(hz);
    const double fall = std::exp(-1.0 / (decay_s * kSynthRate));
    const std::size_t n = std::size_t(decay_s * 6.9 * kSynthRate);
    double level = amp;
    for (std::size_t j = 0; j < n && start + j < out.frames(); ++j) {
        const double s = level * p.sin();
        out.add(start + j, float(s), float(s * right));
        level *= fall;
        p.step();
    }
}

// A small room: four damped feedback combs into two all-passes (the classic Schroeder design),
// with its own delays per side so that the tail has width. `size` scales the delays (1 = a
// car park's low concrete hall), `feedback` 0..0.95 sets the tail's length.
class Room {
public:
    Room(double size, double feedback, double damping)
        : feedback_(feedback), damping_(damping) {
        static constexpr double kComb[4] = {0.0297, 0.0371, 0.0411, 0.0437};  // s
        static constexpr double kPass[2] = {0.005, 0.0017};
        for (int side = 0; side < 2; ++side) {
            const double spread = side == 0 ? 1.0 : 1.023;
            for (int k = 0; k < 4; ++k) comb_[side][k].resize(kComb[k] * size * spread);
            for (int k = 0; k < 2; ++k) pass_[side][k].resize(kPass[k] * spread);
        }
    }
    // The wet signal for one frame of dry input, into `left` and `right`.
    void process(double dry, double& left, double& right) {
        double out[2];
        for (int side = 0; side < 2; ++side) {
            double sum = 0.0;
            for (Line& c : comb_[side]) {
                const double y = c.read();
                c.low = y + damping_ * (c.low - y);
                c.write(dry + feedback_ * c.low);
                sum += y;
            }
            for (Line& a : pass_[side]) {
                const double buffered = a.read();
                const double in = sum + 0.5 * buffered;
                a.write(in);
                sum = buffered - 0.5 * in;
            }
            out[side] = 0.25 * sum;
        }
        left = out[0];
        right = out[1];
    }

private:
    struct Line {
        std::vector<double> data;
        std::size_t at = 0;
        double low = 0.0;  // the comb's damping state
        void resize(double seconds) { data.assign(std::size_t(seconds * kSynthRate) + 1, 0.0); }
        double read() const { return data[at]; }
        void write(double v) {
            data[at] = v;
            if (++at == data.size()) at = 0;
        }
    };
    Line comb_[2][4];
    Line pass_[2][2];
    double feedback_;
    double damping_;
};

// Fills all of `out` with a bed that loops without a seam: `next(left, right)` is asked for
// `out.frames() + fade` frames in order, and the last `fade` of them are cross-faded (equal
// power, for uncorrelated noise) over the first `fade`, so the end runs on into the start.
template <class Next>
void add_looping_bed(SynthBuffer& out, std::size_t fade, Next next) {
    const std::size_t n = out.frames();
    std::vector<float> tail(2 * fade);
    std::vector<float> head(2 * fade);
    for (std::size_t i = 0; i < n + fade; ++i) {
        double l = 0.0, r = 0.0;
        next(l, r);
        if (i < fade) {
            head[2 * i] = float(l);
            head[2 * i + 1] = float(r);
        } else if (i >= n) {
            tail[2 * (i - n)] = float(l);
            tail[2 * (i - n) + 1] = float(r);
        } else {
            out.add(i, float(l), float(r));
        }
    }
    for (std::size_t i = 0; i < fade; ++i) {
        const double angle = 1.5707963267948966 * (double(i) + 0.5) / double(fade);
        const float in = float(std::sin(angle)), keep = float(std::cos(angle));
        out.add(i, in * head[2 * i] + keep * tail[2 * i],
                in * head[2 * i + 1] + keep * tail[2 * i + 1]);
    }
}

}  // namespace qv::audio_detail
