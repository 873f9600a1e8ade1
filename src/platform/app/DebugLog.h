#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The game's debug log: free-form lines, no levels, no format. Kept in memory so tests and the
// console can read what was written; debug builds also echo each line to stderr.
class DebugLog {
public:
    // A long session keeps this many lines at most: beyond it the oldest half goes (the soak
    // benchmark plays thousands of levels, some eight lines each).
    static constexpr std::size_t kMaxLines = 10000;

    void write(std::string_view line);

    const std::vector<std::string>& lines() const { return lines_; }

    // Lines written since the previous call (the console's "log" command).
    std::vector<std::string> take_new();

    bool contains(std::string_view line) const;
    std::size_t count(std::string_view line) const;

    void set_echo(bool on) { echo_ = on; }

private:
    std::vector<std::string> lines_;
    std::size_t read_ = 0;
#ifdef QV_DEBUG_LOG_TO_STDERR
    bool echo_ = true;
#else
    bool echo_ = false;
#endif
};

}  // namespace qv
