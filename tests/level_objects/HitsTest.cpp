/*
 * Checks what happens when something enters a hit volume, a barrier gate or a barrier trigger.
 * Entries are played by calling on_trigger_enter directly, with the car and with a cone, to tell
 * reactions to the car from reactions to any object. Hits end up in static Gamemanager fields,
 * which the tests read back and, in one case, reset by hand as the failure handling would.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "DrivingSceneFixture.h"
#include "level_objects/Barrier.h"
#include "level_objects/BarrierTrigger.h"
#include "level_objects/LevelFailed.h"
#include "platform/anim/Animator.h"

namespace qv::test {
namespace {

struct HitCase {
    const char* name;
    // One physics step each: which of the two hit volumes the car enters in it.
    std::vector<std::vector<int>> steps;
    // The total number of car entries over all steps: {{0, 1}, {1}, {0, 1}} makes 2 + 1 + 2 = 5.
    int expected_counter;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class HitCountTest : public DrivingSceneFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitCountTest, EveryEntryOfTheCarCountsOneHit) {
    LevelFailed* volumes[] = {&add<LevelFailed>("HitA"), &add<LevelFailed>("HitB")};
    GameObject& cone = make("Cone");
    frame();
    for (const auto& step : GetParam().steps) {
        for (int v : step) {
            volumes[v]->on_trigger_enter(*car);
            volumes[v]->on_trigger_enter(cone);  // never counts
        }
        // Ends the physics step, so entries in one inner list share a step and those in the next
        // list come a frame later.
        frame();
    }
    EXPECT_EQ(Gamemanager::counter, GetParam().expected_counter);
    // Unlike the counter, these two are plain flags: five hits leave Levelfail at 1, just as one
    // hit does.
    const bool hit = GetParam().expected_counter > 0;
    EXPECT_EQ(Gamemanager::hitTextChange, hit);
    EXPECT_EQ(Gamemanager::Levelfail, hit ? 1 : 0);
    // The log holds each new count in turn.
    for (int n = 1; n <= GetParam().expected_counter; ++n) {
        EXPECT_EQ(log().count(std::to_string(n)), 1u) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hits, HitCountTest,
    ::testing::Values(HitCase{"None", {}, 0}, HitCase{"One", {{0}}, 1},
                      HitCase{"TwoVolumesInOneStep", {{0, 1}}, 2},
                      // leaving and entering the same volume again is another hit
                      HitCase{"SameVolumeAgain", {{0}, {0}, {0}}, 3},
                      HitCase{"BeyondThree", {{0, 1}, {1}, {0, 1}}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrivingSceneFixture, HitAfterTheFailureHandlingCountsFromOneAgain) {
    auto& volume = add<LevelFailed>("Hit");
    frame();
    // Takes the counter to 3 first, so the 1 expected at the end can only come from counting again
    // after the reset.
    for (int k = 0; k < 3; ++k) volume.on_trigger_enter(*car);
    // What the controller's failure handling leaves behind.
    Gamemanager::counter = 0;
    Gamemanager::Levelfail = 0;
    volume.on_trigger_enter(*car);
    EXPECT_EQ(Gamemanager::counter, 1);
    EXPECT_EQ(Gamemanager::Levelfail, 1);
}

TEST_F(DrivingSceneFixture, AnyObjectSwapsTheBarrierOnceAndForAll) {
    auto& gate = add<Barrier>("Gate");
    GameObject& closed = make("barrier1");
    GameObject& open = make("barrier2");
    // Starts hidden, so that seeing it active later proves the entry showed it.
    open.set_active(false);
    gate.barrier1 = &closed;
    gate.barrier2 = &open;
    frame();

    gate.on_trigger_enter(make("Cone"));
    EXPECT_TRUE(open.active_self());
    // The first barrier is looked up only after a frame has run, and by then the gate's own
    // pointer to it must be null as well, so that a later entry has no dangling object to touch.
    frame();
    EXPECT_FALSE(present("barrier1"));
    EXPECT_EQ(gate.barrier1, nullptr);

    // Hidden again by hand; otherwise the second entry could do nothing and the check would still
    // pass.
    open.set_active(false);
    gate.on_trigger_enter(*car);  // a second entry only shows barrier2 again
    frame();
    EXPECT_TRUE(open.active_self());
    EXPECT_TRUE(present("barrier2"));
}

TEST_F(DrivingSceneFixture, BarrierTriggerLogsEveryEntryAndAnimatesForTheCarOnly) {
    GameObject& arm = make("BarrierArm");
    auto& anim = arm.add<Animator>();
    // Sits on the same object as the Animator and gets no link by hand, because the trigger has to
    // find it itself in the first frame.
    auto& trigger = arm.add<BarrierTrigger>();
    frame();
    ASSERT_EQ(trigger.anim, &anim) << "looked up on its own object at start";

    trigger.on_trigger_enter(make("Cone"));
    EXPECT_EQ(log().count("trigger"), 1u);
    EXPECT_EQ(anim.trigger_count("Barrier"), 0);
    trigger.on_trigger_enter(*car);
    EXPECT_EQ(log().count("trigger"), 2u);
    EXPECT_EQ(anim.trigger_count("Barrier"), 1);
}

}  // namespace
}  // namespace qv::test
