#include "platform/app/StartupWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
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

// Threads: a job the first frame does not need waits for that frame. Needed before it, it is made
// on the asking thread; the others start on workers once the frame is drawn, and so does one
// added after it. Each runs once.
TEST(StartupWorkTest, ThreadsHoldJobsForAfterTheFirstFrame) {
    using When = StartupWork::When;
    StartupWork work(StartupWork::Mode::threads);
    const std::thread::id here = std::this_thread::get_id();
    std::atomic<int> runs{0};
    const auto where = [&runs] {
        ++runs;
        return std::this_thread::get_id();
    };
    auto early = work.add<std::thread::id>(where, When::after_first_frame);
    auto later = work.add<std::thread::id>(where, When::after_first_frame);
    EXPECT_FALSE(later.ready());
    EXPECT_EQ(early.get(), here);

    work.first_frame_done();
    EXPECT_NE(later.get(), here);
    auto after = work.add<std::thread::id>(where, When::after_first_frame);
    EXPECT_NE(after.get(), here);
    work.first_frame_done();  // only the first call does anything
    EXPECT_EQ(early.get(), here);
    EXPECT_EQ(runs.load(), 3);
}

}  // namespace
}  // namespace qv
