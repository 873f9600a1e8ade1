// Any bytes as a level file: the reader answers with the level or an error naming the place,
// and never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "level/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qv::LevelResult r = qv::parse_level(text, "level07.toml", 7);
    if (const auto* e = std::get_if<qv::LevelError>(&r)) {
        if (e->text().empty()) __builtin_trap();  // every refusal says why
    }
    return 0;
}
