#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/DebugLog.h"

namespace qv {
namespace {

// Past its bound the log drops its oldest lines; what the console has not read yet and still
// holds comes out once, in order, and nothing it read comes out again.
TEST(DebugLogTest, StaysBoundedAndHandsOutUnreadLinesOnceAcrossTheTrim) {
    DebugLog log;
    const std::size_t total = DebugLog::kMaxLines + DebugLog::kMaxLines / 4;
    const std::size_t read_at = DebugLog::kMaxLines - 10;
    for (std::size_t i = 0; i < total; ++i) {
        log.write("line " + std::to_string(i));
        if (i + 1 == read_at) {
            EXPECT_EQ(log.take_new().size(), read_at);
        }
    }
    EXPECT_LE(log.lines().size(), DebugLog::kMaxLines);
    EXPECT_EQ(log.lines().back(), "line " + std::to_string(total - 1));
    const std::vector<std::string> unread = log.take_new();
    ASSERT_EQ(unread.size(), total - read_at);
    EXPECT_EQ(unread.front(), "line " + std::to_string(read_at));
    EXPECT_TRUE(log.take_new().empty());
    EXPECT_FALSE(log.contains("line 0"));
}

}  // namespace
}  // namespace qv
