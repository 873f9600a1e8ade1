#include <algorithm>
#include <cmath>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/internal/SynthFilters.h"

namespace qv {

using audio_detail::BandPass;
using audio_detail::kTwoPi;
using audio_detail::LowPass;
using audio_detail::noise;
using audio_detail::ring;
using audio_detail::Room;
using audio_detail::SynthBuffer;

// The sounds of the car meeting things. Each kind of thing has its own material, so that a
// player hears what was hit before looking: hollow plastic, concrete, the echo of the car park,
// sheet metal (and the parked car's alarm chirping), a tyre on a kerb.

namespace {

constexpr double kRate = AudioClip::kSampleRate;

std::size_t at(double seconds) {
    return std::size_t(seconds * kRate);
}

// 0..1 ramp over the last `release_s` of the clip: nothing ends on a step.
void fade_out(SynthBuffer& out, double release_s) {
    const std::size_t n = out.frames();
    const std::size_t fade = at(release_s);
    for (std::size_t j = 0; j < fade; ++j) {
        const std::size_t i = n - fade + j;
        const float g = float(1.0 - double(j + 1) / double(fade)) - 1.0f;  // -1..0: scale by 1+g
        out.add(i, g * out.left(i), g * out.right(i));
    }
}

// A short burst of band-limited noise: the scrape or crunch of an impact. Rises in 1 ms and
// falls to 1/e in `decay_s`.
void burst(SynthBuffer& out, std::size_t start, std::uint32_t seed, double hz, double q,
           double decay_s, double amp, double right = 1.0) {
    BandPass band(hz, q);
    const std::size_t n = std::size_t(decay_s * 6.9 * kRate);
    for (std::size_t j = 0; j < n && start + j < out.frames(); ++j) {
        const double t = double(j) / kRate;
        const double env = std::min(1.0, t / 0.001) * std::exp(-t / decay_s);
        const double s = amp * env * band(noise(seed, std::uint32_t(j)));
        out.add(start + j, float(s), float(s * right));
    }
}

// A low body blow whose pitch falls from `from_hz` to `to_hz` (the panel or tyre giving way).
void thud(SynthBuffer& out, std::size_t start, double from_hz, double to_hz, double fall_s,
          double decay_s, double amp) {
    double phase = 0.0;
    const std::size_t n = std::size_t(decay_s * 6.9 * kRate);
    for (std::size_t j = 0; j < n && start + j < out.frames(); ++j) {
        const double t = double(j) / kRate;
        phase += kTwoPi * (to_hz + (from_hz - to_hz) * std::exp(-t / fall_s)) / kRate;
        const double env = std::min(1.0, t / 0.0015) * std::exp(-t / decay_s);
        const double s = amp * env * (std::sin(phase) + 0.25 * std::sin(2.0 * phase));
        out.add(start + j, float(s), float(s));
    }
}

// One knock of the hollow plastic cone: a click exciting the cone's few ringing modes.
void cone_knock(SynthBuffer& out, std::size_t start, double amp, double shift) {
    static constexpr double kHz[4] = {310.0, 730.0, 1340.0, 2450.0};
    static constexpr double kDecay[4] = {0.055, 0.04, 0.028, 0.014};
    static constexpr double kAmp[4] = {1.0, 0.65, 0.4, 0.22};
    for (int m = 0; m < 4; ++m) ring(out, start, kHz[m] * shift, kDecay[m], amp * kAmp[m], 0.9);
    burst(out, start, 31 + std::uint32_t(start), 2000.0, 0.8, 0.004, 0.8 * amp);
}

}  // namespace

AudioClip synth_hit_cone() {
    SynthBuffer out(kHitConeFrames);
    // The knock, then the cone toppling: two lighter knocks and a short roll on its side.
    cone_knock(out, 0, 1.0, 1.0);
    cone_knock(out, at(0.17), 0.5, 1.06);
    cone_knock(out, at(0.29), 0.3, 0.97);
    BandPass roll(1400.0, 1.2);
    for (std::size_t i = at(0.3); i < at(0.62); ++i) {
        const double t = double(i) / kRate - 0.3;
        const double flutter = 0.5 + 0.5 * std::sin(kTwoPi * 17.0 * t);
        const double env = std::min(1.0, t / 0.02) * std::exp(-t / 0.09);
        const double s = 0.35 * env * flutter * roll(noise(32, std::uint32_t(i)));
        out.add(i, float(0.8 * s), float(s));
    }
    fade_out(out, 0.03);
    return out.to_clip("hit_cone", 0.6f);
}

AudioClip synth_hit_wall() {
    SynthBuffer out(kHitWallFrames);
    // Bumper on concrete: a heavy blow, the bumper's plastic crunching, grit rattling off.
    thud(out, 0, 110.0, 48.0, 0.04, 0.11, 1.0);
    burst(out, 0, 41, 1800.0, 0.7, 0.035, 1.6);
    burst(out, 0, 42, 600.0, 1.0, 0.02, 1.2);
    BandPass grit(3200.0, 1.5);
    for (std::size_t i = 0; i < at(0.3); ++i) {
        const double t = double(i) / kRate;
        // Sparse crackles, ever fewer: a grain of the crunch every few milliseconds.
        const bool crack = noise(43, std::uint32_t(i)) > 1.0 - 0.02 * std::exp(-t / 0.08);
        const double s = grit(crack ? 1.0 : 0.0) * 1.5;
        out.add(i, float(s), float(0.85 * s));
    }
    // Two early reflections off the concrete close by.
    for (std::size_t i = out.frames(); i-- > at(0.011);) {
        const std::size_t a = i - at(0.011);
        out.add(i, 0.25f * out.left(a), 0.18f * out.right(a));
    }
    fade_out(out, 0.05);
    return out.to_clip("hit_wall", 0.7f);
}

AudioClip synth_hit_pillar() {
    SynthBuffer dry(kHitPillarFrames);
    // A dull blow on a thick column, and the car park's concrete hall answering it.
    thud(dry, 0, 95.0, 52.0, 0.05, 0.14, 1.0);
    ring(dry, 0, 163.0, 0.09, 0.35);
    burst(dry, 0, 51, 1500.0, 0.8, 0.03, 1.3);
    burst(dry, 0, 52, 450.0, 1.2, 0.025, 1.0);
    SynthBuffer out(kHitPillarFrames);
    Room hall(1.6, 0.82, 0.35);
    LowPass dark(2500.0);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double l = 0.0, r = 0.0;
        hall.process(dark(0.5 * (dry.left(i) + dry.right(i))), l, r);
        out.add(i, dry.left(i) + 0.9f * float(l), dry.right(i) + 0.9f * float(r));
    }
    fade_out(out, 0.25);
    return out.to_clip("hit_pillar", 0.7f);
}

AudioClip synth_hit_car() {
    SynthBuffer out(kHitCarFrames);
    // Sheet metal: a crunch, then the panels ringing at their own, unrelated pitches.
    burst(out, 0, 61, 2200.0, 0.7, 0.03, 1.4);
    thud(out, 0, 140.0, 70.0, 0.03, 0.07, 0.7);
    static constexpr double kHz[5] = {523.0, 1187.0, 1871.0, 2713.0, 3967.0};
    static constexpr double kDecay[5] = {0.26, 0.19, 0.13, 0.09, 0.06};
    static constexpr double kAmp[5] = {0.45, 0.35, 0.28, 0.2, 0.12};
    for (int m = 0; m < 5; ++m) {
        ring(out, 0, kHz[m], kDecay[m], kAmp[m], m % 2 == 0 ? 0.8 : 1.1);
    }
    // Its alarm chirps twice, softly: two rounded beeps a fifth apart.
    for (int k = 0; k < 2; ++k) {
        const std::size_t start = at(0.34 + 0.16 * k);
        const double hz = k == 0 ? 1760.0 : 2637.0;
        const std::size_t n = at(0.09);
        for (std::size_t j = 0; j < n; ++j) {
            const double t = double(j) / kRate;
            const double env = std::min({1.0, t / 0.006, (0.09 - t) / 0.012});
            const double p = kTwoPi * hz * t;
            const double s = 0.16 * env * (std::sin(p) + 0.2 * std::sin(3.0 * p));
            out.add(start + j, float(0.9 * s), float(s));
        }
    }
    fade_out(out, 0.05);
    return out.to_clip("hit_car", 0.66f);
}

AudioClip synth_kerb_bump() {
    SynthBuffer out(kKerbBumpFrames);
    // A tyre meeting the kerb: a rubbery thump, a scuff of rubber on stone, and the rebound of
    // the suspension a moment later.
    thud(out, 0, 75.0, 42.0, 0.03, 0.075, 1.0);
    burst(out, 0, 71, 380.0, 1.4, 0.018, 1.3);
    burst(out, at(0.005), 72, 2600.0, 0.9, 0.05, 0.35, 0.8);
    thud(out, at(0.13), 62.0, 40.0, 0.03, 0.06, 0.45);
    burst(out, at(0.13), 73, 330.0, 1.4, 0.015, 0.5);
    fade_out(out, 0.04);
    return out.to_clip("kerb_bump", 0.7f);
}

}  // namespace qv
