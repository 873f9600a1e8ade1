/*
 * Keeps log lines in memory, with read_ marking how many of them take_new() has passed.
 */
#include "platform/app/DebugLog.h"

#include <algorithm>
#include <cstdio>

namespace qv {

void DebugLog::write(std::string_view line) {
    if (lines_.size() >= kMaxLines) {
        const std::size_t drop = kMaxLines / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
        // read_ is an index into lines_ and must shift with the erase: 7000 becomes 2000, while
        // 3000 becomes 0 and the 2000 unread lines among those dropped are not handed out.
        read_ = read_ > drop ? read_ - drop : 0;
    }
    lines_.emplace_back(line);
    // A string_view need not end in a zero byte, so its length is passed.
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> DebugLog::take_new() {
    std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(read_), lines_.end());
    read_ = lines_.size();
    return out;
}

bool DebugLog::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::size_t DebugLog::count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace qv
