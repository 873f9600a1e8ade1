/*
 * Merges one save entry at a time: the key picks a rule, both values must have the type that rule
 * works on, and only then can the saved value change. A key absent from the save takes the written
 * value outright.
 */
#include "state/ProgressMerge.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "state/SaveKeys.h"

namespace qv {

namespace {

enum class Rule { keep_saved, add, higher, shorter };

bool numbered(std::string_view key, std::string_view prefix, int first, int last) {
    if (key.substr(0, prefix.size()) != prefix || key.size() == prefix.size()) return false;
    const std::string_view digits = key.substr(prefix.size());
    // Two digits at most keep n below 100; refusing a leading zero means "level01" and "0" match
    // nothing.
    if (digits.size() > 2 || digits.front() == '0') return false;
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= first && n <= last;
}

Rule rule_for(std::string_view key) {
    if (key == keys::Score || key == keys::TotalVideosUnlockCar) return Rule::add;
    // Plain "Car" has no digits and falls through to keep_saved, while "Car3" takes the higher
    // value.
    if (numbered(key, "level", 1, 25) || numbered(key, "Stars", 1, 25) ||
        numbered(key, "Car", 1, 5) || numbered(key, "", 1, 4))
        return Rule::higher;
    if (numbered(key, "BestTime", 1, 25)) return Rule::shorter;
    return Rule::keep_saved;
}

}  // namespace

SaveValue merge_progress(std::string_view key, const SaveValue* saved, const SaveValue& written) {
    if (!saved) return written;
    const Rule rule = rule_for(key);
    const bool want_float = rule == Rule::shorter;
    if (rule == Rule::keep_saved || saved->is_float != want_float ||
        written.is_float != want_float)
        return *saved;
    SaveValue out = *saved;
    switch (rule) {
    case Rule::add: {
        // Summed in 64 bits, so a total past the 32-bit maximum is clamped instead of overflowing.
        // A negative gain counts as 0: saved 100 and written -30 stay 100.
        const std::int64_t sum = std::int64_t{saved->i} + std::max(written.i, 0);
        out.i = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
        break;
    }
    case Rule::higher:
        out.i = std::max(saved->i, written.i);
        break;
    case Rule::shorter:
        // A best time of 0 or less was never a real win's.
        if (written.f > 0.0f && (saved->f <= 0.0f || written.f < saved->f)) out.f = written.f;
        break;
    case Rule::keep_saved:
        break;
    }
    return out;
}

}  // namespace qv
