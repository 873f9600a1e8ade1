// The resampler behind SoundSource::set_pitch, driven directly: on a device it runs in the audio
// thread where a test cannot see its output.
#include "platform/audio/internal/PitchSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioTestUtil.h"
#include "platform/audio/internal/ClipData.h"

namespace qv::audio_detail {
namespace {

constexpr double kPi = 3.141592653589793;

std::shared_ptr<const ClipData> data_of(const AudioClip& clip) {
    return ClipAccess::data(clip);
}

std::vector<std::int16_t> render(PitchSampler& sampler, int frames) {
    std::vector<std::int16_t> out(std::size_t(2 * frames),
                                  1234);  // garbage the sampler must overwrite
    sampler.render(out.data(), frames);
    return out;
}

int zero_crossings(const std::vector<std::int16_t>& stereo) {
    int n = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2) {
        if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++n;
    }
    return n;
}

class PitchFactor : public ::testing::TestWithParam<float> {};

// A 441 Hz loop (a whole number of cycles in 1 s) read for 1 s at pitch p sounds at 441 p Hz.
TEST_P(PitchFactor, ScalesFrequency) {
    const float pitch = GetParam();
    PitchSampler sampler(data_of(test::sine_clip(441.0, 1.0)), pitch, /*loop=*/true);
    const auto out = render(sampler, 44100);
    EXPECT_NEAR(zero_crossings(out), 2.0 * 441.0 * pitch, 4.0);
    EXPECT_FALSE(sampler.finished());
}

INSTANTIATE_TEST_SUITE_P(Factors, PitchFactor, ::testing::Values(0.25f, 0.5f, 1.0f, 2.0f, 3.7f));

// The engine sets a new pitch every frame; the output must stay a smooth sine (no jumps from a
// reset cursor or a pitch step), across the clip's loop point too.
TEST(PitchSampler, PitchSetEveryFrameStaysSmooth) {
    const double hz = 441.0;
    const double amplitude = 0.5;
    PitchSampler sampler(data_of(test::sine_clip(hz, 1.0, amplitude)), 1.0f, true);
    const float pitches[] = {1.0f, 1.3f, 2.9f, 0.4f, 3.5f, 1.0f, 0.25f, 4.0f};
    int worst = 0;
    int previous = 0;
    bool first = true;
    for (int frame = 0; frame < 240; ++frame) {  // 4 s at 60 frames per second
        sampler.set_pitch(pitches[frame % 8]);
        const auto out = render(sampler, 735);
        for (std::size_t i = 0; i < out.size(); i += 2) {
            if (!first) worst = std::max(worst, std::abs(out[i] - previous));
            previous = out[i];
            first = false;
        }
    }
    // Steepest slope of the sine at the highest pitch, per frame, plus rounding.
    const double limit = amplitude * 32767.0 * 2.0 * kPi * hz * 4.0 / 44100.0 + 2.0;
    EXPECT_LE(worst, limit);
    EXPECT_GT(worst, 0);
}

TEST(PitchSampler, OneOffEndsInSilence) {
    // 1000 frames at double speed are used up after 500 output frames.
    PitchSampler sampler(data_of(test::sine_clip(441.0, 1000.0 / 44100.0)), 2.0f, false);
    const auto out = render(sampler, 600);
    EXPECT_TRUE(sampler.finished());
    EXPECT_GT(test::rms(std::span(out).first(2 * 490)), 0.2);
    EXPECT_TRUE(
        std::all_of(out.begin() + 2 * 501, out.end(), [](std::int16_t v) { return v == 0; }));
}

TEST(PitchSampler, ClearingLoopFinishesCurrentPass) {
    PitchSampler sampler(data_of(test::sine_clip(441.0, 1000.0 / 44100.0)), 1.0f, true);
    render(sampler, 2500);  // into the third pass
    EXPECT_FALSE(sampler.finished());
    sampler.set_loop(false);
    render(sampler, 400);  // frame 2900: still inside the pass
    EXPECT_FALSE(sampler.finished());
    render(sampler, 200);
    EXPECT_TRUE(sampler.finished());
}

}  // namespace
}  // namespace qv::audio_detail
