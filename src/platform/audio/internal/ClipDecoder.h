#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qv::audio_detail {

// Reads a WAV or Ogg Vorbis file into interleaved 16-bit stereo at 44.1 kHz. Throws
// AudioLoadError whose message starts with "cannot load sound '<file>': " and says why.
std::vector<std::int16_t> decode_sound_file(const std::filesystem::path& file);

}  // namespace qv::audio_detail
