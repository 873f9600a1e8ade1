#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioTestUtil.h"
#include "platform/audio/SoundSource.h"

namespace qv {
namespace {

struct LogLines {
    std::vector<std::string> lines;
    AudioLog callback() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    LogLines log;
};

TEST_F(AudioDeviceTest, OpensOnDummyDriver) {
    AudioDevice device;
    EXPECT_TRUE(device.silent());  // not opened yet
    ASSERT_TRUE(device.open(AudioSettings{}, log.callback())) << device.silent_reason();
    EXPECT_FALSE(device.silent());
    EXPECT_EQ(device.silent_reason(), "");
    EXPECT_EQ(device.channel_count(), 32);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("dummy"), std::string::npos) << log.lines[0];

    device.close();
    EXPECT_TRUE(device.silent());
    // The device can be opened again after closing.
    EXPECT_TRUE(device.open(AudioSettings{}));
}

struct SilentCase {
    const char* what;
    bool silent_setting;
    const char* driver;
    const char* reason;  // expected in the single log line
};
void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.what;
}

class SilentOpen : public AudioDeviceTest, public ::testing::WithParamInterface<SilentCase> {};

// Silent mode, asked for or forced by a missing device: one line that says so and why, and
// sources still count and keep their state.
TEST_P(SilentOpen, OneLineAndCallsStillCount) {
    const SilentCase& c = GetParam();
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    AudioDevice device;
    AudioSettings settings;
    settings.silent = c.silent_setting;
    EXPECT_FALSE(device.open(settings, log.callback()));
    EXPECT_TRUE(device.silent());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("without sound"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    EXPECT_NE(device.silent_reason().find(c.reason), std::string::npos);

    SoundSource source(device);
    source.set_clip(test::sine_clip(440.0, 1.0));
    source.play();
    source.play_one_shot(test::sine_clip(880.0, 0.5));
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(source.play_count(), 1u);
    EXPECT_EQ(source.one_shot_count(), 1u);
    EXPECT_EQ(device.voices().size(), 2u);
    EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, SilentOpen,
    ::testing::Values(SilentCase{"requested", true, "dummy", "silent mode requested"},
                      SilentCase{"no_driver", false, "no_such_driver", "no_such_driver"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AudioDeviceTest, SecondDeviceRunsSilent) {
    AudioDevice first;
    ASSERT_TRUE(first.open(AudioSettings{}));
    AudioDevice second;
    EXPECT_FALSE(second.open(AudioSettings{}, log.callback()));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("another AudioDevice"), std::string::npos) << log.lines[0];
    // The first one is unaffected.
    EXPECT_FALSE(first.silent());
}

struct BadSettings {
    const char* what;
    AudioSettings settings;
    const char* field;
};
void PrintTo(const BadSettings& c, std::ostream* os) {
    *os << c.what;
}

class InvalidSettings : public AudioDeviceTest,
                        public ::testing::WithParamInterface<BadSettings> {};

TEST_P(InvalidSettings, ThrowNamingTheField) {
    AudioDevice device;
    try {
        device.open(GetParam().settings, log.callback());
        FAIL() << "accepted " << GetParam().what;
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().field), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, InvalidSettings,
    ::testing::Values(
        BadSettings{"no_channels", {.channels = 0}, "AudioSettings.channels"},
        BadSettings{"above_max", {.channels = 64, .max_channels = 32}, "AudioSettings.channels"},
        BadSettings{"max_zero", {.channels = 1, .max_channels = 0}, "AudioSettings.max_channels"},
        BadSettings{"buffer_not_pow2", {.buffer_frames = 1000}, "AudioSettings.buffer_frames"},
        BadSettings{"buffer_tiny", {.buffer_frames = 128}, "AudioSettings.buffer_frames"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qv
