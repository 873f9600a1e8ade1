#include "platform/app/StartupWork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// Slices: nothing runs until the frame loop asks, one job per call, in the order added; a result
// needed early is made at once and its slice is not spent on it again.
TEST(StartupWorkTest, SlicesRunOneJobPerCallAndEarlyGetRunsAtOnce) {
    StartupWork work(StartupWork::Mode::slices);
    std::vector<std::string> ran;
    auto a = work.add<int>([&] { ran.push_back("a"); return 1; });
    auto b = work.add<int>([&] { ran.push_back("b"); return 2; });
    auto c = work.add<int>([&] { ran.push_back("c"); return 3; });
    EXPECT_TRUE(ran.empty());
    EXPECT_FLOAT_EQ(work.progress(), 0.0f);

    EXPECT_EQ(b.get(), 2);  // needed before its slice
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
    EXPECT_TRUE(work.run_next());
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
    EXPECT_NEAR(work.progress(), 2.0f / 3.0f, 1e-6);
    EXPECT_TRUE(work.run_next());  // b's slice is skipped: c runs
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_FALSE(work.run_next());
    EXPECT_FLOAT_EQ(work.progress(), 1.0f);
    EXPECT_EQ(a.get() + b.get() + c.get(), 6);
    EXPECT_EQ(ran.size(), 3u);  // each job ran once
}

TEST(StartupWorkTest, ThreadsNeedNoSlices) {
    StartupWork work(StartupWork::Mode::threads);
    auto r = work.add<std::string>([] { return std::string("made"); });
    // A busy machine may not have run it yet; that must not hold a loading bar back.
    EXPECT_FLOAT_EQ(work.progress(), 1.0f);
    EXPECT_FALSE(work.run_next());
    EXPECT_EQ(r.get(), "made");
}

}  // namespace
}  // namespace qv
