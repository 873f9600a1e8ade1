#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// A leaderboard score written as text: an optional sign and decimal digits, surrounding white
// space allowed, within the 32-bit signed range. Anything else is no score.
std::optional<std::int32_t> parse_score_text(std::string_view text);

}  // namespace qv
