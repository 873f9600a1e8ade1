/*
 * Turns a sound file into the one sample layout the mixer plays. The file is read whole into
 * memory, its first bytes pick the WAV or Ogg decoder, and both decoders hand their raw samples to
 * convert(), which changes the format, channel count and rate. Failures found on the way go
 * through fail(), so the caller sees one exception type that names the file. Buffers handed out by
 * the decoding libraries are released here on success and on failure alike.
 */
#include "platform/audio/internal/ClipDecoder.h"

#include <SDL2/SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/audio/AudioClip.h"

namespace qv::audio_detail {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
    throw AudioLoadError("cannot load sound '" + file.string() + "': " + why);
}

std::vector<unsigned char> read_bytes(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload keeps the library from throwing its own exception, so a missing file
    // is reported through fail() like other errors.
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) fail(file, "file not found");
    if (std::filesystem::is_directory(status)) fail(file, "is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "file cannot be opened for reading");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) fail(file, "read error");
    return bytes;
}

// Any layout SDL can describe becomes 16-bit stereo at 44.1 kHz. SDL_AudioCVT rather than
// SDL_AudioStream: the stream version here drops the last ~1000 frames on a rate change.
std::vector<std::int16_t> convert(const std::filesystem::path& file, const void* data,
                                  std::size_t bytes, SDL_AudioFormat format, int channels,
                                  int rate) {
    // Bytes for one sample on every channel: 16-bit stereo gives 2 * 2 = 4.
    const int frame_bytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (channels < 1 || rate < 1 || frame_bytes < 1) {
        fail(file, "sound data declares " + std::to_string(channels) + " channels at " +
                       std::to_string(rate) + " Hz");
    }
    // A trailing partial frame is cut off: with 4-byte frames, 10 bytes become 8, and 3 bytes
    // become 0 and are refused.
    const std::size_t usable = bytes - bytes % std::size_t(frame_bytes);
    if (usable == 0) fail(file, "holds no samples");
    // SDL_AudioCVT counts bytes in int, and the data can grow while it is converted; this limit
    // leaves room for sixteenfold growth.
    if (usable > std::size_t(INT32_MAX / 16)) fail(file, "too long for a sound clip");

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, AUDIO_S16SYS, AudioClip::kChannels,
                          AudioClip::kSampleRate) < 0) {
        fail(file, std::to_string(channels) + " channels at " + std::to_string(rate) +
                       " Hz cannot be converted (" + SDL_GetError() + ")");
    }
    // SDL converts in place, so the buffer needs len_mult times the input size, not just room for
    // the input.
    std::vector<Uint8> buffer(usable * std::size_t(cvt.len_mult));
    std::memcpy(buffer.data(), data, usable);
    cvt.buf = buffer.data();
    cvt.len = int(usable);
    if (SDL_ConvertAudio(&cvt) < 0) {
        fail(file, std::string("conversion failed (") + SDL_GetError() + ")");
    }
    // len_cvt is the size after conversion: 500 mono 16-bit frames at 44.1 kHz are 1000 bytes
    // going in and 2000 coming out, hence 1000 values or 500 left/right pairs.
    std::vector<std::int16_t> out(std::size_t(cvt.len_cvt) / sizeof(std::int16_t));
    out.resize(out.size() - out.size() % 2);
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(std::int16_t));
    if (out.empty()) fail(file, "holds no samples");
    return out;
}

std::vector<std::int16_t> decode_wav(const std::filesystem::path& file,
                                     const std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec layout;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw itself, also on failure, so it is not closed here.
    if (!SDL_LoadWAV_RW(rw, 1, &layout, &data, &length)) {
        fail(file, std::string("damaged or unsupported WAV (") + SDL_GetError() + ")");
    }
    try {
        auto out = convert(file, data, length, layout.format, layout.channels, layout.freq);
        SDL_FreeWAV(data);
        return out;
    } catch (...) {
        SDL_FreeWAV(data);
        throw;
    }
}

std::vector<std::int16_t> decode_ogg(const std::filesystem::path& file,
                                     const std::vector<unsigned char>& bytes) {
    int channels = 0;
    int rate = 0;
    short* samples = nullptr;
    // The result counts samples per channel and is negative on failure; the sample buffer comes
    // from malloc, hence std::free below.
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &samples);
    if (frames < 0 || samples == nullptr) fail(file, "damaged or unsupported Ogg Vorbis data");
    try {
        // The size is in bytes: 1000 stereo frames are 1000 * 2 * 2 = 4000.
        auto out = convert(file, samples, std::size_t(frames) * std::size_t(channels) * 2,
                           AUDIO_S16SYS, channels, rate);
        std::free(samples);
        return out;
    } catch (...) {
        std::free(samples);
        throw;
    }
}

// The length is checked before the compare, so short files simply don't match; "WAVE" at offset 8
// needs at least 12 bytes.
bool starts_with(const std::vector<unsigned char>& bytes, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

}  // namespace

std::vector<std::int16_t> decode_sound_file(const std::filesystem::path& file) {
    const auto bytes = read_bytes(file);
    if (bytes.empty()) fail(file, "file is empty");
    // Both decoders take the length as an int.
    if (bytes.size() > std::size_t(INT32_MAX)) fail(file, "file is too large");
    // Judge by content, not by extension: a renamed file still loads, a mislabelled one is named.
    if (starts_with(bytes, 0, "RIFF") && starts_with(bytes, 8, "WAVE"))
        return decode_wav(file, bytes);
    if (starts_with(bytes, 0, "OggS")) return decode_ogg(file, bytes);
    fail(file, "neither a WAV nor an Ogg Vorbis file");
}

}  // namespace qv::audio_detail
