#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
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

// Waits (a few seconds at most) for a device opening in the background to settle.
bool settle(AudioDevice& device) {
    for (int i = 0; i < 5000; ++i) {
        device.advance(0.0);
        if (device.silent_reason() != "the sound device is still opening") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

const VoiceInfo* voice_of(const std::vector<VoiceInfo>& voices, const std::string& clip) {
    for (const VoiceInfo& v : voices) {
        if (v.clip == clip) return &v;
    }
    return nullptr;
}

struct BackgroundCase {
    const char* what;
    const char* driver;
    bool heard;          // the device opens
    const char* line;    // in the one line the opening writes
};
void PrintTo(const BackgroundCase& c, std::ostream* os) {
    *os << c.what;
}

class BackgroundOpen : public AudioDeviceTest,
                       public ::testing::WithParamInterface<BackgroundCase> {};

// Sounds asked for before the device is open (never opened, then still opening) are not lost:
// they keep their state, the looping one is heard once the device opens, the one-off plays out
// unheard, and nothing is written twice.
TEST_P(BackgroundOpen, SoundsBeforeTheDeviceKeepTheirState) {
    const BackgroundCase& c = GetParam();
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    AudioDevice device;
    SoundSource music(device);
    music.set_clip(test::sine_clip(220.0, 1.0, 0.5, "music"));
    music.set_loop(true);
    music.set_volume(0.5f);
    music.play();  // before any opening

    device.open_in_background(AudioSettings{}, log.callback());
    EXPECT_TRUE(device.silent());
    SoundSource click(device);
    click.play_one_shot(test::sine_clip(880.0, 0.5, 0.5, "click"));  // while it opens
    EXPECT_TRUE(music.is_playing());

    ASSERT_TRUE(settle(device));
    EXPECT_EQ(device.silent(), !c.heard);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0];

    const auto voices = device.voices();
    const VoiceInfo* m = voice_of(voices, "music");
    const VoiceInfo* k = voice_of(voices, "click");
    ASSERT_TRUE(m && k);
    EXPECT_EQ(m->heard, c.heard);
    EXPECT_TRUE(m->loop);
    EXPECT_FLOAT_EQ(m->volume, 0.5f);
    EXPECT_FALSE(k->heard);
    EXPECT_TRUE(music.is_playing());

    device.advance(0.6);  // past the one-off's length
    EXPECT_EQ(voice_of(device.voices(), "click"), nullptr);
    EXPECT_TRUE(music.is_playing());
    music.stop();
    EXPECT_TRUE(device.voices().empty());
    EXPECT_EQ(music.play_count(), 1u);
    EXPECT_EQ(click.one_shot_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, BackgroundOpen,
    ::testing::Values(BackgroundCase{"opens", "dummy", true, "dummy"},
                      BackgroundCase{"no_driver", "no_such_driver", false, "without sound"}),
    [](const auto& info) { return std::string(info.param.what); });

// Closing (or destroying) a device whose opening is under way waits for it and gives the sound
// device back, so the next one can have it.
TEST_F(AudioDeviceTest, CloseDuringBackgroundOpeningGivesTheDeviceBack) {
    {
        AudioDevice first;
        first.open_in_background(AudioSettings{});
        first.close();
        EXPECT_TRUE(first.silent());
        AudioDevice gone;
        gone.open_in_background(AudioSettings{});
    }
    AudioDevice next;
    EXPECT_TRUE(next.open(AudioSettings{}, log.callback())) << next.silent_reason();
}

// A clip still being made plays at once: unheard, its state kept (a one-off counts for its
// length), and a looping one is heard once the clip is made; on a silent device nothing changes
// but the state. Its samples wait for it, and a clip made at another length than announced is
// refused by name.
TEST_F(AudioDeviceTest, ClipsToComePlayAtOnceAndSoundOnceMade) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open device" : "silent device");
        bool made = false;
        int makes = 0;
        const AudioClip later = AudioClip::to_come(
            "later", 44100, [&made] { return made; },
            [&makes] {
                ++makes;
                return test::sine_clip(330.0, 1.0, 0.5, "later");
            });
        AudioDevice device;
        AudioSettings settings;
        settings.silent = !open;
        EXPECT_EQ(device.open(settings), open);
        SoundSource loop(device), once(device);
        loop.set_clip(later);
        loop.set_loop(true);
        loop.play();
        once.play_one_shot(later);
        EXPECT_EQ(later.frame_count(), 44100u);
        EXPECT_EQ(makes, 0);
        auto voices = device.voices();
        ASSERT_EQ(voices.size(), 2u);
        EXPECT_FALSE(voices[0].heard || voices[1].heard);

        made = true;
        device.advance(0.5);
        voices = device.voices();
        ASSERT_EQ(voices.size(), 2u);
        const VoiceInfo* l = voices[0].loop ? &voices[0] : &voices[1];
        const VoiceInfo* o = voices[0].loop ? &voices[1] : &voices[0];
        EXPECT_EQ(l->heard, open);
        EXPECT_FALSE(o->heard);
        device.advance(0.6);  // the one-off's second is up
        EXPECT_EQ(device.voices().size(), 1u);
        EXPECT_TRUE(loop.is_playing());
        EXPECT_EQ(later.samples().size(), 2u * 44100u);
        EXPECT_EQ(makes, 1);
    }
    const AudioClip wrong = AudioClip::to_come(
        "wrong", 100, [] { return true; }, [] { return test::sine_clip(440.0, 0.5); });
    try {
        (void)wrong.samples();
        FAIL() << "a clip of the wrong length was taken";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("wrong"), std::string::npos) << e.what();
    }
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
