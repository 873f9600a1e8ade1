#include <algorithm>
#include <cmath>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/internal/SynthFilters.h"

namespace qv {

using audio_detail::add_looping_bed;
using audio_detail::BandPass;
using audio_detail::kTwoPi;
using audio_detail::LowPass;
using audio_detail::noise;
using audio_detail::Phasor;
using audio_detail::SynthBuffer;
using audio_detail::Wander;

// The looping sounds that play for as long as something lasts: a tyre squealing, and the
// ambience of a level by day and by night. Each is a bed that runs on into its own start
// (add_looping_bed), with events laid over it that wrap round the end (SynthBuffer::add).

namespace {

constexpr double kRate = AudioClip::kSampleRate;

std::size_t at(double seconds) {
    return std::size_t(seconds * kRate);
}

// A car passing at a distance: a band of road noise swelling and fading over `length_s`,
// moving across from one side to the other, its band falling a little as it goes (doppler).
void pass_by(SynthBuffer& out, double start_s, double length_s, bool to_right, double amp,
             std::uint32_t seed) {
    BandPass tyres(700.0, 0.9);
    LowPass soften(900.0), body_a(180.0), body_b(180.0);
    const std::size_t start = at(start_s), n = at(length_s);
    double swell = 0.0, gain_l = 0.0, gain_r = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        if (j % 64 == 0) {  // the slow parts, every 1.5 ms
            const double u = double(j) / double(n);  // 0..1 through the pass
            tyres.tune(760.0 - 180.0 * u, 0.9);
            const double rise = std::sin(3.141592653589793 * u);
            swell = amp * rise * rise * rise;
            const double pan = to_right ? u : 1.0 - u;
            gain_l = std::cos(1.2 * pan);
            gain_r = std::sin(0.37 + 1.2 * pan);
        }
        const double x = noise(seed, std::uint32_t(j));
        const double s = swell * (2.0 * soften(tyres(x)) + 4.0 * body_b(body_a(x)));
        out.add(start + j, float(s * gain_l), float(s * gain_r));
    }
}

// A small bird's phrase: `notes` quick upward sweeps round `hz`, 110 ms apart.
void bird(SynthBuffer& out, double start_s, double hz, int notes, double amp, double pan) {
    for (int k = 0; k < notes; ++k) {
        const std::size_t start = at(start_s + 0.11 * k);
        const double length = 0.06 + 0.015 * (k % 2);
        const std::size_t n = at(length);
        double phase = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            const double t = double(j) / kRate;
            const double u = t / length;
            phase += kTwoPi * hz * (0.85 + 0.35 * u + 0.04 * (k % 3)) / kRate;
            const double env = std::sin(3.141592653589793 * u);
            const double s = amp * env * env * std::sin(phase);
            out.add(start + j, float(s * (1.0 - pan)), float(s * pan));
        }
    }
}

// One cricket chirp: `pulses` short bursts of its song at `hz`, 30 ms apart.
void chirp(SynthBuffer& out, std::size_t start, double hz, int pulses, double amp, double pan) {
    const std::size_t pulse = at(0.017), gap = at(0.03);
    for (int k = 0; k < pulses; ++k) {
        Phasor p(hz);
        const std::size_t from = start + std::size_t(k) * gap;
        for (std::size_t j = 0; j < pulse; ++j) {
            const double env = std::sin(3.141592653589793 * double(j) / double(pulse));
            // A touch of the octave above gives the chirp its rasp.
            const double s = amp * env * (p.sin() + 0.15 * p.sin() * p.cos());
            out.add(from + j, float(s * (1.0 - pan)), float(s * pan));
            p.step();
        }
    }
}

}  // namespace

AudioClip synth_tyre_squeal() {
    SynthBuffer out(kTyreSquealFrames);
    // Two tyres' rubber tones (near 1.1 and 1.4 kHz) whose pitch and loudness wander as the
    // tread grips and slips, each with its next two harmonics, over a hiss of scrubbing.
    struct Tyre {
        double hz, amp;
        Wander drift, shake, grip;
        double phase = 0.0;
        double next() {
            phase += kTwoPi * hz * (1.0 + 0.05 * drift.next() + 0.015 * shake.next()) / kRate;
            const double level = amp * (0.75 + 0.25 * grip.next());
            // sin p + 0.3 sin 2p - 0.1 sin 3p from one sine and cosine.
            const double s = std::sin(phase), c = std::cos(phase);
            return level * (s + 0.6 * s * c - 0.1 * s * (3.0 - 4.0 * s * s));
        }
    };
    Tyre front{1120.0, 1.0, Wander(81, 2.5), Wander(82, 9.0), Wander(83, 22.0)};
    Tyre rear{1390.0, 0.45, Wander(85, 1.7), Wander(86, 11.0), Wander(87, 17.0)};
    BandPass hiss(3200.0, 0.9);
    std::uint32_t i = 0;
    add_looping_bed(out, at(0.1), [&](double& l, double& r) {
        const double a = front.next(), b = rear.next();
        const double scrub = 0.35 * hiss(noise(84, i++));
        l = a + 0.8 * b + scrub;
        r = 0.9 * a + b + scrub;
    });
    return out.to_clip("tyre_squeal", 0.6f);
}

AudioClip synth_ambience_day() {
    SynthBuffer out(kAmbienceFrames);
    // The town round the lot: a low rumble of traffic that swells and sinks, a murmur above it
    // and a soft air. Three one-pole stages make the rumble fall steeply (18 dB an octave), so
    // that it does not hiss.
    LowPass rumble_l[3] = {LowPass(200.0), LowPass(200.0), LowPass(200.0)};
    LowPass rumble_r[3] = {LowPass(210.0), LowPass(210.0), LowPass(210.0)};
    LowPass murmur(1200.0), air(5000.0);
    BandPass city(650.0, 0.7);
    Wander swell(91, 0.25);
    std::uint32_t i = 0;
    add_looping_bed(out, at(0.5), [&](double& l, double& r) {
        const double level = 0.75 + 0.25 * swell.next();
        double hum = noise(92, i), hum_r = noise(93, i);
        for (int k = 0; k < 3; ++k) {
            hum = rumble_l[k](hum);
            hum_r = rumble_r[k](hum_r);
        }
        const double mid = 0.9 * murmur(city(noise(94, i)));
        const double hush = 0.004 * air(noise(95, i));
        l = level * (5.0 * hum + mid) + hush;
        r = level * (5.0 * hum_r + mid) + hush;
        ++i;
    });
    // Cars going by on the roads round it, one way and the other.
    pass_by(out, 0.5, 4.2, true, 0.8, 101);
    pass_by(out, 4.0, 3.6, false, 0.55, 102);
    pass_by(out, 7.4, 5.0, true, 0.4, 103);
    pass_by(out, 9.8, 3.4, false, 0.7, 104);  // wraps round into the start
    // Birds in the trees by the lot.
    bird(out, 1.3, 3900.0, 3, 0.2, 0.25);
    bird(out, 5.2, 4400.0, 2, 0.15, 0.75);
    bird(out, 8.6, 3600.0, 4, 0.17, 0.35);
    bird(out, 10.9, 4200.0, 2, 0.12, 0.8);
    return out.to_clip("ambience_day", 0.4f);
}

AudioClip synth_ambience_night() {
    SynthBuffer out(kAmbienceFrames);
    // A breeze in gusts, the band of its rush moving as it rises and falls.
    BandPass rush_l(420.0, 0.7), rush_r(470.0, 0.7);
    LowPass soft_l(1000.0), soft_r(1000.0), under_a(90.0), under_b(90.0);
    Wander gust(111, 0.18), flurry(116, 0.6), tone(112, 0.4);
    std::uint32_t i = 0;
    add_looping_bed(out, at(0.5), [&](double& l, double& r) {
        const double g = 0.55 + 0.3 * gust.next() + 0.15 * flurry.next();
        if (i % 64 == 0) {
            const double hz = 380.0 + 160.0 * tone.next();
            rush_l.tune(hz, 0.7);
            rush_r.tune(hz * 1.1, 0.7);
        }
        const double low = 6.0 * under_b(under_a(noise(113, i)));
        const double strength = g * std::sqrt(g);
        l = strength * (soft_l(rush_l(noise(114, i))) + low);
        r = strength * (soft_r(rush_r(noise(115, i))) + low);
        ++i;
    });
    // Crickets: a near one on the left, a farther one on the right, each keeping its own time
    // (their periods divide the loop, so the song runs on through the seam).
    const std::size_t n = out.frames();
    for (std::size_t k = 0; k * at(0.6) < n; ++k) {
        chirp(out, k * at(0.6), 4650.0, 3, 0.22, 0.3);
    }
    for (std::size_t k = 0; k * at(0.8) < n; ++k) {
        chirp(out, at(0.23) + k * at(0.8), 4180.0, 4, 0.12, 0.72);
    }
    return out.to_clip("ambience_night", 0.4f);
}

}  // namespace qv
