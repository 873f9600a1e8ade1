/*
 * Runs the same checks over each clip in the table at the end: length and level, equal samples on
 * every run, and clean edges. Each test makes its own clip through the row's function pointer, so
 * the tests share no state. Samples are 16-bit interleaved stereo, so a frame takes two entries.
 */
#include "platform/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "AudioTestUtil.h"

namespace qv {
namespace {

struct SynthCase {
    const char* what;
    AudioClip (*make)();
    double min_s, max_s;  // expected length
    double min_rms;       // 0..1 of full scale: clearly audible
    bool loops;           // played looping: the end must run into the start
    std::size_t frames;   // announced before it is made
};
// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const SynthCase& c, std::ostream* os) {
    *os << c.what;
}

class SynthClip : public ::testing::TestWithParam<SynthCase> {};

// Frame f of a channel sits at 2 * f + channel. The difference is taken in int, so a full swing
// from -32768 to 32767 gives 65535 without overflow.
int step(std::span<const std::int16_t> s, std::size_t frame_a, std::size_t frame_b, int channel) {
    return std::abs(int(s[2 * frame_a + channel]) - int(s[2 * frame_b + channel]));
}

TEST_P(SynthClip, LengthAndLevelsAreSane) {
    const SynthCase& c = GetParam();
    const AudioClip clip = c.make();
    // An exact match, unlike the loose bounds in seconds below: a clip announced at one length and
    // made at another is refused.
    EXPECT_EQ(clip.frame_count(), c.frames) << "the length it is announced with";
    EXPECT_GE(clip.length_seconds(), c.min_s);
    EXPECT_LE(clip.length_seconds(), c.max_s);
    EXPECT_GT(test::rms(clip.samples()), c.min_rms);
    EXPECT_LT(test::peak(clip.samples()), 0.99) << "clipping";
}

TEST_P(SynthClip, SameSamplesEveryRun) {
    const SynthCase& c = GetParam();
    const AudioClip a = c.make();
    const AudioClip b = c.make();
    // Must stop the test on a mismatch, because std::equal reads as many samples from b as a
    // holds.
    ASSERT_EQ(a.frame_count(), b.frame_count());
    EXPECT_TRUE(std::equal(a.samples().begin(), a.samples().end(), b.samples().begin()));
}

// A pop shows as one sample step far larger than the steps around it. A looping clip is judged
// across its seam (last frame to first), a one-off at its first and last frames.
TEST_P(SynthClip, NoPopAtEdges) {
    const SynthCase& c = GetParam();
    const AudioClip clip = c.make();
    const auto s = clip.samples();
    const std::size_t n = clip.frame_count();
    for (int ch = 0; ch < 2; ++ch) {
        if (c.loops) {
            // Largest ordinary step among the first and last 2000 frames. The seam itself is left
            // out, and the clip needs at least 2000 frames or n - i - 1 wraps around.
            int local = 0;
            for (std::size_t i = 1; i < 2000; ++i) {
                local = std::max({local, step(s, i, i - 1, ch), step(s, n - i, n - i - 1, ch)});
            }
            EXPECT_LE(step(s, n - 1, 0, ch), local) << "channel " << ch;
        } else {
            // A one-off starts from and returns to silence, so its edge samples must stay under
            // 200 of 32767, about 0.6 % of full scale.
            EXPECT_LT(std::abs(s[ch]), 200) << "channel " << ch;
            EXPECT_LT(std::abs(s[2 * (n - 1) + ch]), 200) << "channel " << ch;
        }
    }
}

// The row names become test name suffixes, so they must be unique. Equal length bounds, as for
// sensor_tone, demand exactly 0.5 s.
INSTANTIATE_TEST_SUITE_P(
    Clips, SynthClip,
    ::testing::Values(
        SynthCase{"click", &synth_click, 0.01, 0.08, 0.02, false, kClickFrames},
        SynthCase{"hit_thump", &synth_hit_thump, 0.2, 0.8, 0.1, false, kHitThumpFrames},
        SynthCase{"engine_hum", &synth_engine_hum, 0.5, 2.0, 0.1, true, kEngineHumFrames},
        SynthCase{"music_loop", &synth_music_loop, 8.0, 16.0, 0.05, true, kMusicLoopFrames},
        SynthCase{"sensor_beep", &synth_sensor_beep, 0.05, 0.15, 0.05, false, kSensorBeepFrames},
        SynthCase{"sensor_tone", &synth_sensor_tone, 0.5, 0.5, 0.1, true, kSensorToneFrames},
        SynthCase{"hit_cone", &synth_hit_cone, 0.3, 1.0, 0.05, false, kHitConeFrames},
        SynthCase{"hit_wall", &synth_hit_wall, 0.3, 1.0, 0.05, false, kHitWallFrames},
        SynthCase{"hit_pillar", &synth_hit_pillar, 0.5, 2.0, 0.05, false, kHitPillarFrames},
        SynthCase{"hit_car", &synth_hit_car, 0.3, 1.0, 0.05, false, kHitCarFrames},
        SynthCase{"kerb_bump", &synth_kerb_bump, 0.2, 0.8, 0.05, false, kKerbBumpFrames},
        SynthCase{"tyre_squeal", &synth_tyre_squeal, 1.0, 4.0, 0.1, true, kTyreSquealFrames},
        // Quiet beds, but never silent.
        SynthCase{"ambience_day", &synth_ambience_day, 8.0, 16.0, 0.02, true, kAmbienceFrames},
        SynthCase{"ambience_night", &synth_ambience_night, 8.0, 16.0, 0.02, true,
                  kAmbienceFrames}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qv
