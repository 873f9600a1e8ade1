#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Engine.h"

namespace qv {
namespace {

// Starts a 2.5 s sequence on start; records when each run wakes and when "Ping" runs.
class Sleeper : public Component {
public:
    Sleeper() { bind("Ping", &Sleeper::Ping); }
    void start() override { run(); }
    void update() override { ++updates; }

    // Each call starts a further sequence beside those still waiting, so one component can have
    // several waits pending.
    void run() { start_sequence(sleep()); }
    void Ping() { pings.push_back(clock().frame_count()); }
    void ping_later(double s) { invoke_after("Ping", s); }

    std::vector<std::uint64_t> woke_frames;
    std::vector<double> woke_times;
    std::vector<std::uint64_t> pings;
    int updates = 0;

private:
    Sequence sleep() {
        co_await wait(2.5);
        woke_frames.push_back(clock().frame_count());
        woke_times.push_back(clock().time());
    }
};

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().register_scene("A",
                                       [](SceneBuild& b) { b.scene().create("s").add<Sleeper>(); });
        engine.scenes().load_now("A");
        sleeper = engine.scenes().find_first<Sleeper>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    Engine engine{SettingsStore::in_memory()};
    Sleeper* sleeper = nullptr;
};

// 149 frames are 2.483 s, just short of the wait; frame 150 reaches 2.5 s exactly.
TEST_F(TimeTest, WaitEndsOnItsTick) {
    frames(149);
    EXPECT_TRUE(sleeper->woke_frames.empty());
    frames(1);
    ASSERT_EQ(sleeper->woke_frames.size(), 1u);
    EXPECT_EQ(sleeper->woke_frames[0], 150u);
    EXPECT_DOUBLE_EQ(sleeper->woke_times[0], 2.5);
    // Ten minutes later the clock has not drifted either.
    frames(36000);
    EXPECT_DOUBLE_EQ(engine.clock().time(), 36150.0 / 60.0);
}

// The frame count runs on through the pause while clock time stands still. The ping has 30 frames
// left, so it runs at 60 + 600 + 30 = 690; the wait has 90 left and ends at 750.
TEST_F(TimeTest, PauseStopsWaitsAndScheduledOperationsButNotUpdates) {
    frames(60);  // 1.0 s into the 2.5 s wait
    sleeper->ping_later(0.5);
    engine.clock().set_time_scale(0.0f);
    frames(600);
    EXPECT_TRUE(sleeper->woke_frames.empty());
    EXPECT_TRUE(sleeper->pings.empty());
    EXPECT_EQ(engine.clock().delta_time(), 0.0);
    EXPECT_EQ(sleeper->updates, 660);
    engine.clock().set_time_scale(1.0f);
    frames(30);
    ASSERT_EQ(sleeper->pings.size(), 1u);
    EXPECT_EQ(sleeper->pings[0], 690u);
    frames(60);
    ASSERT_EQ(sleeper->woke_frames.size(), 1u);
    EXPECT_EQ(sleeper->woke_frames[0], 750u);  // 1.5 s of unpaused play after the pause
}

// The second run starts at frame 30 and so wakes at 30 + 150 = 180.
TEST_F(TimeTest, SeveralRunsOfOneSequenceAtOnce) {
    frames(30);
    sleeper->run();
    frames(200);
    EXPECT_EQ(sleeper->woke_frames, (std::vector<std::uint64_t>{150, 180}));
}

TEST_F(TimeTest, CancelledWithItsComponentNeverResumes) {
    frames(10);
    sleeper->ping_later(1.0);
    // The two pending entries are the 2.5 s wait and the ping.
    EXPECT_EQ(engine.scheduler().pending(), 2u);
    engine.scenes().destroy(sleeper->object());
    frames(1);
    EXPECT_EQ(engine.scheduler().pending(), 0u);
    frames(300);  // the component is gone; nothing may touch it
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

// A long stall (a dragged window, a debugger) runs a few fixed steps, not its whole backlog, and
// leaves at most one step owed, so the frames after it step at the usual pace.
TEST_F(TimeTest, ALongFrameCatchesUpAFewStepsAndOwesNoBacklog) {
    struct StepCounter : System {
        int steps = 0;
        void fixed_step(double) override { ++steps; }
    } counter;
    engine.add_system(counter);
    struct Frame {
        double seconds;
        int most_steps;  // fixed steps that frame may run
    };
    for (const Frame f : {Frame{1.0 / 60.0, 1}, Frame{2.0, Engine::kMaxStepsPerFrame},
                          Frame{1.0 / 60.0, 2}, Frame{1.0 / 60.0, 1}}) {
        const int before = counter.steps;
        engine.frame(f.seconds);
        EXPECT_GE(counter.steps - before, 1) << f.seconds;
        EXPECT_LE(counter.steps - before, f.most_steps) << f.seconds;
    }
    engine.remove_system(counter);
}

}  // namespace
}  // namespace qv
