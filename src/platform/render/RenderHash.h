#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv {

// FNV-1a over 32-bit words, for keys that say whether what a cached pass or mesh was made from
// has changed: a matrix is 16 of them.
constexpr std::uint64_t kHashStart = 0xCBF29CE484222325ull;

inline std::uint64_t hash_words(std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, p + i, 4);
        h = (h ^ w) * 0x100000001B3ull;
    }
    return h;
}

}  // namespace qv
