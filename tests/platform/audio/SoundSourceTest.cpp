#include "platform/audio/SoundSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestUtil.h"
#include "platform/audio/AudioDevice.h"

namespace qv {
namespace {

enum class Mode { Dummy, Silent };
void PrintTo(Mode m, std::ostream* os) {
    *os << (m == Mode::Dummy ? "dummy driver" : "silent");
}

std::vector<VoiceInfo> voices_of(const AudioDevice& device, bool one_shot) {
    std::vector<VoiceInfo> out;
    for (const auto& v : device.voices()) {
        if (v.one_shot == one_shot) out.push_back(v);
    }
    return out;
}

// The same behaviour on the dummy driver (SDL_mixer really mixing) and in silent mode. Clips are
// long enough (20 s) that nothing ends by itself while a case runs.
class SourceTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioSettings settings;
        settings.silent = GetParam() == Mode::Silent;
        device = std::make_unique<AudioDevice>();
        ASSERT_EQ(device->open(settings), GetParam() == Mode::Dummy) << device->silent_reason();
    }

    std::unique_ptr<AudioDevice> device;
    const AudioClip tune = test::sine_clip(440.0, 20.0, 0.3, "tune");
    const AudioClip horn = test::sine_clip(660.0, 20.0, 0.3, "horn");
};

TEST_P(SourceTest, PlayStopAndRestart) {
    SoundSource source(*device);
    source.set_clip(tune);
    EXPECT_FALSE(source.is_playing());
    source.play();
    EXPECT_TRUE(source.is_playing());
    // Restarting must not leave the first play running beside the new one.
    source.play();
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(device->voices().size(), 1u);
    EXPECT_EQ(source.play_count(), 2u);
    source.stop();
    EXPECT_FALSE(source.is_playing());
    EXPECT_TRUE(device->voices().empty());
    source.stop();  // stopping twice is harmless
    EXPECT_EQ(source.play_count(), 2u);
}

TEST_P(SourceTest, OneShotLeavesOwnSoundPlaying) {
    SoundSource source(*device);
    source.set_clip(tune);
    source.set_loop(true);
    source.play();
    source.play_one_shot(horn);
    source.play_one_shot(horn);
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(source.play_count(), 1u);
    EXPECT_EQ(source.one_shot_count(), 2u);
    ASSERT_EQ(voices_of(*device, true).size(), 2u);
    ASSERT_EQ(voices_of(*device, false).size(), 1u);
    EXPECT_EQ(voices_of(*device, false)[0].clip, "tune");
    EXPECT_TRUE(voices_of(*device, false)[0].loop);
    // stop() ends the source's own sound only.
    source.stop();
    EXPECT_EQ(voices_of(*device, true).size(), 2u);
}

TEST_P(SourceTest, VolumeAppliesToPlayingSoundNotToEarlierOneShots) {
    SoundSource source(*device);
    source.set_clip(tune);
    source.set_volume(0.5f);
    source.play();
    source.play_one_shot(horn);
    source.set_volume(0.25f);
    // Read back from the mixer: the change reached the channel already playing.
    const double step = 1.0 / 128.0;
    ASSERT_EQ(voices_of(*device, false).size(), 1u);
    EXPECT_NEAR(voices_of(*device, false)[0].volume, 0.25, step);
    ASSERT_EQ(voices_of(*device, true).size(), 1u);
    EXPECT_NEAR(voices_of(*device, true)[0].volume, 0.5, step);
    // A one-shot takes the volume of the moment it starts.
    source.play_one_shot(horn);
    const auto shots = voices_of(*device, true);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NEAR(std::min(shots[0].volume, shots[1].volume), 0.25, step);
}

struct ClampCase {
    float set;
    float volume;  // expected after set_volume(set)
    float pitch;   // expected after set_pitch(set)
};

TEST_P(SourceTest, VolumeAndPitchStayInRange) {
    const ClampCase cases[] = {
        {0.5f, 0.5f, 0.5f},                                     // in range for both
        {-1.0f, 0.0f, 0.25f},                                   // below both
        {7.0f, 1.0f, 4.0f},                                     // above both
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f},  // silent, natural speed
    };
    SoundSource source(*device);
    source.set_clip(tune);
    source.play();
    for (const auto& c : cases) {
        source.set_volume(c.set);
        source.set_pitch(c.set);
        EXPECT_EQ(source.volume(), c.volume) << c.set;
        EXPECT_EQ(source.pitch(), c.pitch) << c.set;
        ASSERT_EQ(device->voices().size(), 1u);
        EXPECT_NEAR(device->voices()[0].pitch, c.pitch, 1e-6) << c.set;
    }
}

TEST_P(SourceTest, NothingToPlayStillCounts) {
    SoundSource source(*device);  // no clip
    source.play();
    source.play_one_shot(AudioClip{});
    EXPECT_FALSE(source.is_playing());
    EXPECT_TRUE(device->voices().empty());
    EXPECT_EQ(source.play_count(), 1u);
    EXPECT_EQ(source.one_shot_count(), 1u);
}

TEST_P(SourceTest, ChangingClipStopsOwnSound) {
    SoundSource source(*device);
    source.set_clip(tune);
    source.play();
    source.set_clip(horn);
    EXPECT_FALSE(source.is_playing());
    source.play();
    ASSERT_EQ(device->voices().size(), 1u);
    EXPECT_EQ(device->voices()[0].clip, "horn");
}

TEST_P(SourceTest, ChannelsGrowWhenAllBusy) {
    SoundSource source(*device);
    for (int i = 0; i < 40; ++i) source.play_one_shot(horn);
    EXPECT_EQ(device->channel_count(), 64);
    EXPECT_EQ(device->voices().size(), 40u);
}

TEST_P(SourceTest, FullMixerDropsSoundsAndSaysSoOnce) {
    std::vector<std::string> lines;
    AudioSettings settings;
    settings.silent = GetParam() == Mode::Silent;
    settings.channels = 2;
    settings.max_channels = 2;
    device->open(settings, [&lines](std::string_view l) { lines.emplace_back(l); });
    SoundSource source(*device);
    for (int i = 0; i < 5; ++i) source.play_one_shot(horn);
    EXPECT_EQ(device->voices().size(), 2u);
    EXPECT_EQ(source.one_shot_count(), 5u);
    ASSERT_EQ(lines.size(), 2u);  // the open line, then one about dropping
    EXPECT_NE(lines[1].find("busy"), std::string::npos) << lines[1];
    // A source's own sound is dropped too when nothing is free.
    source.set_clip(tune);
    source.play();
    EXPECT_FALSE(source.is_playing());
}

TEST_P(SourceTest, DestroyedSourceStopsOwnSoundOnly) {
    {
        SoundSource source(*device);
        source.set_clip(tune);
        source.set_loop(true);
        source.play();
        source.play_one_shot(horn);
    }
    const auto left = device->voices();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].one_shot);
}

TEST_P(SourceTest, MovedSourceKeepsItsSound) {
    SoundSource a(*device);
    a.set_clip(tune);
    a.play();
    SoundSource b(std::move(a));
    EXPECT_TRUE(b.is_playing());
    EXPECT_EQ(b.play_count(), 1u);
    b.stop();
    EXPECT_TRUE(device->voices().empty());
}

TEST_P(SourceTest, SourceOutlivingDeviceIsHarmless) {
    SoundSource source(*device);
    source.set_clip(tune);
    source.play();
    device.reset();
    EXPECT_FALSE(source.is_playing());
    source.play();
    source.set_volume(0.3f);
    source.set_pitch(2.0f);
    source.play_one_shot(horn);
    EXPECT_EQ(source.play_count(), 2u);
    EXPECT_EQ(source.one_shot_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, SourceTest, ::testing::Values(Mode::Dummy, Mode::Silent),
                         [](const auto& info) {
                             return std::string(info.param == Mode::Dummy ? "Dummy" : "Silent");
                         });

// Silent mode: the frame clock decides when a one-off ends.
class SilentClock : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSettings settings;
        settings.silent = true;
        device.open(settings);
    }
    AudioDevice device;
    const AudioClip second = test::sine_clip(440.0, 1.0);  // 1 s
};

TEST_F(SilentClock, OneOffPlaysForItsLengthOverPitch) {
    struct Case {
        float pitch;
        double advance_s;
        bool playing;
    };
    const Case cases[] = {
        {1.0f, 0.9, true},                      // not there yet
        {1.0f, 1.1, false},                     // past the clip's end
        {2.0f, 0.4, true},                      // twice as fast: ends at 0.5 s
        {2.0f, 0.6, false}, {0.5f, 1.9, true},  // half speed: ends at 2 s
    };
    for (const auto& c : cases) {
        SoundSource source(device);
        source.set_clip(second);
        source.set_pitch(c.pitch);
        source.play();
        for (double t = 0.0; t < c.advance_s - 1e-9; t += 0.1) device.advance(0.1);
        EXPECT_EQ(source.is_playing(), c.playing) << "pitch " << c.pitch << ", " << c.advance_s;
    }
}

TEST_F(SilentClock, LoopPlaysUntilStoppedAndClearingLoopEndsThePass) {
    SoundSource source(device);
    source.set_clip(second);
    source.set_loop(true);
    source.play();
    device.advance(100.25);
    EXPECT_TRUE(source.is_playing());
    source.set_loop(false);  // 0.25 s into a pass
    device.advance(0.5);
    EXPECT_TRUE(source.is_playing());
    device.advance(0.5);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(SilentClock, OneShotsEndAndFreeTheirChannel) {
    SoundSource source(device);
    source.play_one_shot(second);
    EXPECT_EQ(device.voices().size(), 1u);
    device.advance(1.5);
    EXPECT_TRUE(device.voices().empty());
    device.advance(std::numeric_limits<double>::quiet_NaN());  // ignored, not a crash
    EXPECT_EQ(source.one_shot_count(), 1u);
}

// On the dummy driver SDL_mixer's own clock ends a one-off. This waits for that (the deadline is
// a hang guard, not a speed check): it proves the pitched path hands the end back to the mixer.
TEST(DummyDevice, OneOffEndsByItself) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice device;
    ASSERT_TRUE(device.open(AudioSettings{}));
    SoundSource source(device);
    source.set_clip(test::sine_clip(440.0, 0.05));
    source.set_pitch(1.5f);
    source.play();
    source.play_one_shot(test::sine_clip(440.0, 0.05));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((source.is_playing() || !device.voices().empty()) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        device.advance(0.01);
    }
    EXPECT_FALSE(source.is_playing());
    EXPECT_TRUE(device.voices().empty());
}

}  // namespace
}  // namespace qv
