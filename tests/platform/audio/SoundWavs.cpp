// Writes every built-in sound as a 16-bit stereo WAV into the folder given (default: the
// current one), to listen to them and measure them: `sox hit_cone.wav -n stat`,
// `sox ambience_day.wav -n spectrogram -o day.png`; says how long each took to make.
// Not a test: build/tests/platform/audio/sound_wavs DIR.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/ClipSynth.h"

namespace {

void put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xFF));
}

bool write_wav(const std::filesystem::path& file, const qv::AudioClip& clip) {
    std::ofstream out(file, std::ios::binary);
    const auto samples = clip.samples();
    const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    out << "RIFF";
    put(out, 36 + bytes, 4);
    out << "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // integer PCM
    put(out, qv::AudioClip::kChannels, 2);
    put(out, qv::AudioClip::kSampleRate, 4);
    put(out, qv::AudioClip::kSampleRate * 4, 4);
    put(out, 4, 2);
    put(out, 16, 2);
    out << "data";
    put(out, bytes, 4);
    for (std::int16_t s : samples) put(out, std::uint16_t(s), 2);
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const qv::BuiltInSound& b : qv::built_in_sounds()) {
        const std::filesystem::path file = dir / (std::string(b.name) + ".wav");
        const auto begun = std::chrono::steady_clock::now();
        const qv::AudioClip clip = b.make();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - begun;
        if (!write_wav(file, clip)) {
            std::fprintf(stderr, "sound-wavs: could not write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s  (made in %.1f ms)\n", file.string().c_str(), took.count());
    }
    return 0;
}
