#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/internal/SynthBuffer.h"

namespace qv {

using audio_detail::kTwoPi;
using audio_detail::noise;
using audio_detail::note_hz;
using audio_detail::Phasor;
using audio_detail::SynthBuffer;

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr std::size_t kFramesPerBeat = 22050;  // 120 beats per minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;

struct Note {
    double beat;   // start, in beats from the start of its bar
    double beats;  // held length in beats
    int midi;      // MIDI note number, 60 = middle C
};

struct Bar {
    int root;      // bass note (MIDI)
    int fifth;     // bass answer note (MIDI)
    int chord[3];  // pad notes (MIDI)
    Note lead[6];  // melody of the bar; places left over hold no note (0 beats)
};

// C - Am - F - G, then C - Am - Dm - G: the last bar leads back into the first. Plain constant
// data: the loop may still be in the making on a worker while a process that ends early runs its
// exit handlers, which must not pull the tune from under it.
// clang-format off
constexpr Bar kTune[kBars] = {
    //  bass     pad             melody: {beat, beats, note}
    {36, 43, {60, 64, 67}, {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 72}}},
    {45, 40, {57, 60, 64}, {{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 1.5, 81}, {2.5, 0.5, 79},
                            {3, 1, 76}}},
    {41, 48, {57, 60, 65}, {{0, 1, 77}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 0.5, 77},
                            {2.5, 0.5, 76}, {3, 1, 72}}},
    {43, 38, {55, 59, 62}, {{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 0.5, 74}, {2.5, 1.5, 79}}},
    {36, 43, {60, 64, 67}, {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 84}, {2, 0.5, 83},
                            {2.5, 0.5, 79}, {3, 1, 76}}},
    {45, 40, {57, 60, 64}, {{0, 1, 81}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 76}}},
    {38, 45, {57, 62, 65}, {{0, 1, 77}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 1, 69}, {3, 1, 74}}},
    {43, 38, {55, 59, 62}, {{0, 1, 71}, {1, 1, 74}, {2, 1, 67}, {3, 1, 74}}},
};
// clang-format on

std::size_t frame_at(int bar, double beat) {
    return std::size_t(bar) * kBeatsPerBar * kFramesPerBeat + std::size_t(beat * kFramesPerBeat);
}

// Attack-decay-sustain-release level frame by frame, for a note held for `held_s` seconds (times
// in seconds). The decay is a geometric series, so after one exp() per note each frame only
// multiplies: a clip of millions of frames is made in a few milliseconds.
class Envelope {
public:
    Envelope(double held_s, double attack, double decay, double sustain, double release)
        : held_(held_s),
          attack_(attack),
          decay_(decay),
          sustain_(sustain),
          release_(release),
          ratio_(std::exp(-1.0 / (decay * kRate))),
          held_level_(held_s < attack
                          ? held_s / attack
                          : sustain + (1.0 - sustain) * std::exp(-(held_s - attack) / decay)) {}

    // The level at the next frame (the first call gives frame 0).
    double next() {
        const double t = double(frame_++) / kRate;
        if (t >= held_) return held_level_ * std::max(0.0, 1.0 - (t - held_) / release_);
        if (t < attack_) return t / attack_;
        falling_ = falling_ < 0.0 ? std::exp(-(t - attack_) / decay_) : falling_ * ratio_;
        return sustain_ + (1.0 - sustain_) * falling_;
    }

private:
    double held_, attack_, decay_, sustain_, release_;
    double ratio_;       // decay factor per frame
    double held_level_;  // where the release starts from
    double falling_ = -1.0;  // exp(-(t - attack) / decay), once past the attack
    std::size_t frame_ = 0;
};

// Soft square: odd harmonics 1..9 falling as n^-1.6, faster than a true square, for a mellow,
// flute-like lead. Takes sin p; sin(n p) comes from the recurrence sin((n+2)p) = 2 cos(2p)
// sin(np) - sin((n-2)p).
double soft_square(double s1) {
    static constexpr double kWeight[5] = {1.0, 0.172427, 0.076146, 0.044447, 0.029731};
    const double cos2 = 1.0 - 2.0 * s1 * s1;
    double prev = -s1;  // sin(-p)
    double cur = s1;
    double sum = 0.0;
    for (double w : kWeight) {
        sum += w * cur;
        const double next = 2.0 * cos2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}

// sin p + 0.25 sin 2p + 0.1 sin 3p from one sine and cosine: a round tone with a little edge.
double warm(const Phasor& p) {
    const double s = p.sin();
    return s + 0.25 * 2.0 * s * p.cos() + 0.1 * s * (3.0 - 4.0 * s * s);
}

void add_lead(std::vector<float>& lead, const Note& note, int bar) {
    const std::size_t start = frame_at(bar, note.beat);
    const double held_s = note.beats * kFramesPerBeat / kRate - 0.03;  // slight gap: detached
    const double release_s = 0.12;
    // The phase turns by `step` radians a frame, bent by the vibrato. Rotating its sine and cosine
    // saves a sin() a frame; the bend is at most 0.3 % of the step (under 5e-4 rad), where two
    // terms of the series are exact to double precision.
    const double step = kTwoPi * note_hz(note.midi) / kRate;
    const double step_cos = std::cos(step), step_sin = std::sin(step);
    double c = 1.0, s = 0.0;  // cos and sin of the phase
    Phasor wobble(5.5);
    Envelope env(held_s, 0.008, 0.12, 0.6, release_s);
    const std::size_t n = std::size_t((held_s + release_s) * kRate);
    for (std::size_t j = 0; j < n; ++j) {
        const double t = double(j) / kRate;
        // Vibrato (5.5 Hz, 0.3 %) fades in after the attack, as a player would add it.
        const double vibrato =
            0.003 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) * wobble.sin();
        wobble.step();
        const double bend = step * vibrato;
        const double bend_cos = 1.0 - 0.5 * bend * bend, bend_sin = bend - bend * bend * bend / 6.0;
        const double turn_cos = step_cos * bend_cos - step_sin * bend_sin;
        const double turn_sin = step_sin * bend_cos + step_cos * bend_sin;
        const double c2 = c * turn_cos - s * turn_sin;
        s = s * turn_cos + c * turn_sin;
        c = c2;
        lead[(start + j) % lead.size()] += float(0.22 * env.next() * soft_square(s));
    }
}

void add_pad(SynthBuffer& out, const Bar& bar, int index) {
    const std::size_t start = frame_at(index, 0);
    const double held_s = kBeatsPerBar * kFramesPerBeat / kRate;
    const double release_s = 0.5;
    const std::size_t n = std::size_t((held_s + release_s) * kRate);
    for (int tone = 0; tone < 3; ++tone) {
        const double hz = note_hz(bar.chord[tone]);
        Envelope envelope(held_s, 0.35, 1.0, 0.8, release_s);
        // Two oscillators 4 cents apart, one on each side: a slow beating chorus.
        const double hz_l = hz * 0.99769;
        const double hz_r = hz * 1.00231;
        Phasor l(hz_l);
        Phasor r(hz_r);
        for (std::size_t j = 0; j < n; ++j) {
            const double env = 0.07 * envelope.next();
            out.add(start + j, float(env * warm(l)), float(env * warm(r)));
            l.step();
            r.step();
        }
    }
}

void add_bass_note(SynthBuffer& out, std::size_t start, double beats, int midi) {
    const double held_s = beats * kFramesPerBeat / kRate - 0.02;
    const double release_s = 0.06;
    const double hz = note_hz(midi);
    const std::size_t n = std::size_t((held_s + release_s) * kRate);
    Phasor p(hz);
    Envelope envelope(held_s, 0.004, 0.3, 0.4, release_s);
    for (std::size_t j = 0; j < n; ++j) {
        const double env = 0.3 * envelope.next();
        const double s = p.sin();
        // sin p + 0.4 sin 2p + 0.15 sin 3p: a round bass that still shows on small speakers.
        const double tone = s + 0.4 * 2.0 * s * p.cos() + 0.15 * s * (3.0 - 4.0 * s * s);
        out.add(start + j, float(env * tone), float(env * tone));
        p.step();
    }
}

// The kick drum, 0.3 s: the same every time, so it is made once and added where it falls.
std::vector<float> make_kick() {
    std::vector<float> kick(std::size_t(0.3 * kRate));
    double phase = 0.0;
    for (std::size_t j = 0; j < kick.size(); ++j) {
        const double t = double(j) / kRate;
        phase += kTwoPi * (48.0 + 100.0 * std::exp(-t / 0.03)) / kRate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.15) * (1.0 - t / 0.3);
        kick[j] = float(0.35 * env * std::sin(phase));
    }
    return kick;
}

void add_kick(SynthBuffer& out, std::size_t start, const std::vector<float>& kick) {
    for (std::size_t j = 0; j < kick.size(); ++j) out.add(start + j, kick[j], kick[j]);
}

// The hats' loudness over their 80 ms, the same for each.
std::vector<double> make_hat_envelope() {
    std::vector<double> env(std::size_t(0.08 * kRate));
    for (std::size_t j = 0; j < env.size(); ++j) {
        const double t = double(j) / kRate;
        env[j] = std::min(1.0, t / 0.001) * std::exp(-t / 0.02) * (1.0 - t / 0.08);
    }
    return env;
}

void add_hat(SynthBuffer& out, std::size_t start, std::uint32_t seed,
             const std::vector<double>& env) {
    for (std::size_t j = 0; j < env.size(); ++j) {
        // Difference of successive noise values: a crude high-pass that keeps only the hiss.
        const double hiss = noise(seed, std::uint32_t(j + 1)) - noise(seed, std::uint32_t(j));
        const double s = 0.05 * env[j] * hiss;
        out.add(start + j, float(0.8 * s), float(s));
    }
}

}  // namespace

AudioClip synth_music_loop() {
    const std::size_t frames = std::size_t(kBars) * kBeatsPerBar * kFramesPerBeat;
    static_assert(std::size_t(kBars) * kBeatsPerBar * kFramesPerBeat == kMusicLoopFrames);
    SynthBuffer out(frames);
    std::vector<float> lead(frames, 0.0f);

    const std::vector<float> kick = make_kick();
    const std::vector<double> hat = make_hat_envelope();
    for (int b = 0; b < kBars; ++b) {
        const Bar& bar = kTune[b];
        add_pad(out, bar, b);
        // Bass: root, pushed root, root, fifth, octave.
        add_bass_note(out, frame_at(b, 0), 1.0, bar.root);
        add_bass_note(out, frame_at(b, 1.5), 0.5, bar.root);
        add_bass_note(out, frame_at(b, 2), 1.0, bar.root);
        add_bass_note(out, frame_at(b, 3), 0.5, bar.fifth);
        add_bass_note(out, frame_at(b, 3.5), 0.5, bar.root + 12);
        add_kick(out, frame_at(b, 0), kick);
        add_kick(out, frame_at(b, 2), kick);
        for (int e = 0; e < 4; ++e)
            add_hat(out, frame_at(b, e + 0.5), std::uint32_t(10 + b * 4 + e), hat);
        for (const Note& note : bar.lead) {
            if (note.beats > 0) add_lead(lead, note, b);
        }
    }

    // Dotted-eighth echo on the lead, right side first. Read around the loop (the echo of the
    // last notes sounds at the start) so the seam stays clean.
    const std::size_t d = kFramesPerBeat * 3 / 4;
    for (std::size_t i = 0; i < frames; ++i) {
        const float dry = lead[i];
        const float once = lead[(i + frames - d) % frames];
        const float twice = lead[(i + 2 * frames - 2 * d) % frames];
        out.add(i, dry + 0.3f * twice, 0.9f * dry + 0.35f * once);
    }
    return out.to_clip("music_loop", 0.6f);
}

}  // namespace qv
