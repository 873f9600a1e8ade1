/*
 * Helpers for the audio tests: level measurements, generated sines, scratch folders and a small
 * WAV writer. sine_clip builds a clip directly in memory, while write_sine_wav encodes a similar
 * tone to disk through write_file, usually inside a TempDir, so that loading can be tested. rms
 * and peak then reduce the resulting samples to one number on the same 0..1 scale as the amplitude
 * passed in.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/AudioClip.h"

namespace qv::test {

// Root mean square of samples, 0..1 of full scale.
inline double rms(std::span<const std::int16_t> s) {
    // Without this, an empty span would divide zero by zero and return NaN.
    if (s.empty()) return 0.0;
    double sum = 0.0;
    for (std::int16_t v : s) sum += double(v) * double(v);
    return std::sqrt(sum / double(s.size())) / 32768.0;
}

// Largest magnitude, 0..1 of full scale.
inline double peak(std::span<const std::int16_t> s) {
    int m = 0;
    // Widening to int first lets -32768 become 32768, which does not fit in 16 bits.
    for (std::int16_t v : s) m = std::max(m, std::abs(int(v)));
    return m / 32768.0;
}

// A stereo sine at 44.1 kHz, `amplitude` 0..1 of full scale.
inline AudioClip sine_clip(double hz, double seconds, double amplitude = 0.5,
                           std::string name = "sine") {
    const std::size_t frames = std::size_t(seconds * 44100.0);
    std::vector<std::int16_t> pcm(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Scaling by 32767 keeps an amplitude of 1 within the 16-bit range at both ends.
        const auto v = std::int16_t(std::lrint(
            amplitude * 32767.0 * std::sin(6.283185307179586 * hz * double(i) / 44100.0)));
        pcm[2 * i] = pcm[2 * i + 1] = v;
    }
    return AudioClip::from_pcm(std::move(name), std::move(pcm));
}

// A scratch folder under the system temp dir, removed with the object.
class TempDir {
public:
    TempDir() {
        // The process id separates test programs running at the same time, and the counter
        // separates folders within one process.
        path_ = std::filesystem::temp_directory_path() /
                ("qv_audio_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A RIFF/WAVE file written byte by byte, independent of the loader under test. `format` 1 is
// integer PCM (8-bit unsigned, 16-bit signed), 3 is 32-bit float. Each frame holds the same
// sine value in every channel.
inline void write_sine_wav(const std::filesystem::path& file, int format, int bits, int channels,
                           int rate, double seconds, double hz, double amplitude) {
    const int frames = int(seconds * rate);
    std::string data;
    // Appends the low bytes of v, least significant first, as RIFF requires, whatever the host's
    // byte order: put(16, 4) adds 10 00 00 00 in hex.
    auto put = [&data](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) data.push_back(char((v >> (8 * i)) & 0xFF));
    };
    std::string samples;
    auto put_sample = [&](double x) {
        if (format == 3) {
            float f = float(x);
            std::uint32_t u;
            // Copies the float's bit pattern; a cast would convert its value instead.
            std::memcpy(&u, &f, 4);
            for (int i = 0; i < 4; ++i) samples.push_back(char((u >> (8 * i)) & 0xFF));
        } else if (bits == 8) {
            // Unsigned 8-bit audio has its silence at 128, so -1 becomes 1 and 1 becomes 255.
            samples.push_back(char(std::uint8_t(std::lrint(128.0 + 127.0 * x))));
        } else {
            // Going through unsigned keeps the two's complement bits for the byte split: -1
            // becomes FFFF and is written as FF FF.
            const auto v = std::uint16_t(std::int16_t(std::lrint(32767.0 * x)));
            samples.push_back(char(v & 0xFF));
            samples.push_back(char(v >> 8));
        }
    };
    for (int i = 0; i < frames; ++i) {
        const double x = amplitude * std::sin(6.283185307179586 * hz * i / rate);
        for (int c = 0; c < channels; ++c) put_sample(x);
    }
    // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4.
    const int block = channels * bits / 8;
    data += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    put(std::uint32_t(36 + samples.size()), 4);
    data += "WAVEfmt ";
    put(16, 4);
    put(std::uint32_t(format), 2);
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(rate), 4);
    put(std::uint32_t(rate * block), 4);
    put(std::uint32_t(block), 2);
    put(std::uint32_t(bits), 2);
    data += "data";
    put(std::uint32_t(samples.size()), 4);
    write_file(file, data + samples);
}

}  // namespace qv::test
