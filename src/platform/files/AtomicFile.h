#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv::files {

// Writes `bytes` to `path` whole or not at all: into a temporary file beside it, flushed to the
// disk, then renamed over it, so a crash or a full disk leaves the old file as it was. Makes the
// folder when it is missing. False with the reason in `error`.
bool write_atomically(const std::filesystem::path& path, std::string_view bytes,
                      std::string* error);

// The whole file, if it is there, readable and at most `max_bytes` long; otherwise empty with
// the reason in `error`.
std::optional<std::string> read_whole(const std::filesystem::path& path, std::size_t max_bytes,
                                      std::string* error);

}  // namespace qv::files
