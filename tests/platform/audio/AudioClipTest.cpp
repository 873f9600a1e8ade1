/*
 * Checks that sound files load into stereo 44.1 kHz clips and that unusable input is refused with
 * a helpful message. The WAV cases write a sine of known length and level to a scratch folder,
 * load it, and measure the samples that come back. The bad-file cases put a broken file, a folder
 * or nothing at the path, then look for both the path and the reason in the error. The remaining
 * tests cover Ogg loading, raw PCM, sharing between copies and the empty clip.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "AudioTestUtil.h"

namespace qv {
namespace {

using namespace std::string_view_literals;

struct WavCase {
    const char* what;
    int format;  // 1 integer PCM, 3 float
    int bits;
    int channels;
    int rate;
    double seconds;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in failures instead
// of its raw bytes, so it must stay in the struct's namespace.
void PrintTo(const WavCase& c, std::ostream* os) {
    *os << c.what;
}

class WavLoad : public ::testing::TestWithParam<WavCase> {};

// Every file becomes 44.1 kHz stereo of the same duration and loudness: a wrong rate shows in
// the length, a wrong sample format (signed/unsigned, int/float) in the level.
TEST_P(WavLoad, ConvertsToClipFormat) {
    const WavCase& c = GetParam();
    test::TempDir dir;
    const auto file = dir.path() / "tone.wav";
    test::write_sine_wav(file, c.format, c.bits, c.channels, c.rate, c.seconds, 441.0, 0.5);

    const AudioClip clip = AudioClip::load(file);
    // The length may be off by two output frames, which leaves room for rounding when the rate
    // changes.
    EXPECT_NEAR(clip.length_seconds(), c.seconds, 2.0 / 44100.0);
    EXPECT_EQ(clip.name(), file.string());
    // A 0.5 sine has RMS 0.354; resampling edges cost a little.
    EXPECT_NEAR(test::rms(clip.samples()), 0.354, 0.02);
    // The peak is bounded as well as the RMS, because a few overshooting samples would hardly move
    // the average.
    EXPECT_LT(test::peak(clip.samples()), 0.55);
    // Mono reaches both ears alike.
    const auto s = clip.samples();
    // Samples are interleaved left, right, so stepping by 2 compares the two halves of each frame.
    // A difference of 1 is allowed for rounding.
    for (std::size_t i = 0; i < s.size(); i += 2)
        ASSERT_NEAR(s[i], s[i + 1], 1) << "frame " << i / 2;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavLoad,
    ::testing::Values(WavCase{"mono16_22k", 1, 16, 1, 22050, 0.5},     // typical small sound effect
                      WavCase{"stereo16_44k", 1, 16, 2, 44100, 0.25},  // already the clip format
                      WavCase{"mono8_11k", 1, 8, 1, 11025, 0.2},       // unsigned 8-bit
                      WavCase{"stereo_float_48k", 3, 32, 2, 48000,
                              0.1}),  // float at another common rate
    [](const auto& info) { return std::string(info.param.what); });

TEST(AudioClip, LoadsOggVorbis) {
    // 0.5 s, 440 Hz sine at half scale, mono 22.05 kHz.
    const AudioClip clip = AudioClip::load(QV_AUDIO_TEST_DATA "/tone.ogg");
    EXPECT_NEAR(clip.length_seconds(), 0.5, 0.01);
    EXPECT_NEAR(test::rms(clip.samples()), 0.354, 0.03);
}

enum class Make { Nothing, Folder, File };

struct BadFile {
    const char* what;
    Make make;
    // A view built with the sv suffix keeps its full length. From a plain literal the length would
    // end at the first zero byte, cutting the truncated WAV header from 16 bytes to 5.
    std::string_view contents;  // for Make::File; may hold zero bytes
    const char* reason;         // expected in the message
};
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.what;
}

class BadSoundFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSoundFile, ErrorNamesFileAndReason) {
    const BadFile& c = GetParam();
    test::TempDir dir;
    const auto file = dir.path() / "sfx.wav";
    // Make::Nothing matches neither line, so the path stays absent for the missing-file case.
    if (c.make == Make::Folder) std::filesystem::create_directory(file);
    if (c.make == Make::File) test::write_file(file, std::string(c.contents));
    try {
        AudioClip::load(file);
        // FAIL records the failure and returns without throwing, so the handler below does not
        // catch it. An exception of another type leaves the test body and fails the test too.
        FAIL() << "loaded " << c.what;
    } catch (const AudioLoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadSoundFile,
    ::testing::Values(BadFile{"missing", Make::Nothing, "", "file not found"},
                      BadFile{"folder", Make::Folder, "", "is a folder"},
                      BadFile{"empty", Make::File, "", "file is empty"},
                      BadFile{"text", Make::File, "not a sound at all",
                              "neither a WAV nor an Ogg Vorbis"},
                      // Right magic, header cut short.
                      BadFile{"truncated_wav", Make::File, "RIFF\x24\x00\x00\x00WAVEfmt "sv,
                              "damaged or unsupported WAV"},
                      BadFile{"broken_ogg", Make::File, "OggS\x00\x02garbage after the page tag"sv,
                              "damaged or unsupported Ogg Vorbis"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(AudioClip, WavWithoutSamplesIsAnError) {
    test::TempDir dir;
    const auto file = dir.path() / "silence.wav";
    // Zero seconds gives a complete header with a data size of 0, so the error comes from the lack
    // of samples and not from a damaged file.
    test::write_sine_wav(file, 1, 16, 1, 44100, 0.0, 440.0, 0.5);
    EXPECT_THROW(AudioClip::load(file), AudioLoadError);
}

TEST(AudioClip, FromPcmRejectsHalfFrames) {
    try {
        // Three samples make one and a half stereo frames.
        AudioClip::from_pcm("beep", {1, 2, 3});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'beep'"), std::string::npos) << e.what();
    }
}

TEST(AudioClip, CopiesShareSamplesAndEmptyClipIsHarmless) {
    const AudioClip a = test::sine_clip(440.0, 0.1);
    const AudioClip b = a;
    EXPECT_TRUE(b.same_as(a));
    // Equal addresses prove that the copies share one buffer, which equal sample values would not.
    EXPECT_EQ(b.samples().data(), a.samples().data());

    const AudioClip none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.length_seconds(), 0.0);
    EXPECT_TRUE(none.samples().empty());
    EXPECT_EQ(none.name(), "");
}

}  // namespace
}  // namespace qv
