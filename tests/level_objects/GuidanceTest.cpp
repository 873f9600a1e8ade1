/*
 * Checks what guides the driver: arrows that turn toward a target, a chain of checkpoints, and the
 * hint text of a reversing zone. Tests build their objects on the DrivingSceneFixture scene, link
 * them by hand and then step frames. The checkpoint and hint tests call the trigger entries
 * directly, so no car has to be driven. The arrow tests run from tables, one for how far an arrow
 * turns in a frame and one for which target it takes at a given level. Timed checks step frames
 * until now() reaches the wanted moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "DrivingSceneFixture.h"
#include "level_objects/Arrow.h"
#include "level_objects/Checkpoint.h"
#include "level_objects/CheckpointController.h"
#include "level_objects/LookAtTargetController.h"
#include "level_objects/Reversetext.h"
#include "platform/ui/Widgets.h"

namespace qv::test {
namespace {

// Angle between two rotations, degrees (q and -q are the same rotation).
float degrees_between(const glm::quat& a, const glm::quat& b) {
    // Rounding can push the dot product of two equal rotations just above 1, where acos gives NaN,
    // so it is capped. For a quarter turn the dot is about 0.7071, acos gives 45 degrees, and
    // doubling makes 90.
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

// With smooth set, the expected fraction is the scaled frame time times 6, capped at 1: 0.1 s
// gives 0.6, 1/6 s gives 1, and 0.5 s gives 3, cut to 1. Without smooth the whole turn is done in
// one frame, even at time scale 0.
struct TurnCase {
    const char* name;
    bool smooth;
    double frame_seconds;
    float time_scale;
    float fraction;  // expected share of the 90 degree turn done in that frame
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrowTurnTest : public DrivingSceneFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ArrowTurnTest, CoversFrameTimeTimesDampingOfTheRemainingTurn) {
    const TurnCase& c = GetParam();
    auto& arrow = add<Arrow>("Arrow");
    GameObject& target = make("Target");
    target.transform().set_position({10.0f, 0.0f, 0.0f});  // a quarter turn from facing -Z
    arrow.Target = &target;
    arrow.smooth = c.smooth;
    const glm::quat before = arrow.transform().rotation();
    const glm::quat facing = look_rotation(glm::vec3(1.0f, 0.0f, 0.0f));
    // Both expectations at the end are shares of 90 degrees, so the test stops here if the arrow
    // starts from any other angle.
    ASSERT_NEAR(degrees_between(before, facing), 90.0f, 1e-3f);

    engine.clock().set_time_scale(c.time_scale);
    engine.frame(c.frame_seconds);
    const glm::quat after = arrow.transform().rotation();
    EXPECT_NEAR(degrees_between(before, after), 90.0f * c.fraction, 0.01f);
    // The first check alone would accept a turn the wrong way. Together they pin the direction:
    // for fraction 0.6 the arrow has moved 54 degrees and has 36 left.
    EXPECT_NEAR(degrees_between(after, facing), 90.0f * (1.0f - c.fraction), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Turning, ArrowTurnTest,
    ::testing::Values(TurnCase{"SmoothTenthOfASecond", true, 0.1, 1.0f, 0.6f},
                      TurnCase{"SmoothWholeTurnAtOne", true, 1.0 / 6.0, 1.0f, 1.0f},
                      TurnCase{"SmoothFractionCappedAtOne", true, 0.5, 1.0f, 1.0f},
                      TurnCase{"StraightAtTheTarget", false, 0.1, 1.0f, 1.0f},
                      // no frame time while paused: the gradual turn stands still
                      TurnCase{"SmoothWhilePaused", true, 0.1, 0.0f, 0.0f},
                      TurnCase{"StraightWhilePaused", false, 0.1, 0.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A level from 1 to 5 selects list entry level - 1, so level 3 expects entry 2. Other levels leave
// the arrow with whatever Target the scene gave it, which may be none.
struct LevelCase {
    const char* name;
    int level;
    bool scene_target;  // the scene gave the arrow a Target of its own
    int expected;       // entry of TargetList; -1 the scene's Target; -2 none
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrowLevelTest : public DrivingSceneFixture,
                       public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ArrowLevelTest, TakesItsTargetFromTheListForLevelsOneToFive) {
    const LevelCase& c = GetParam();
    // The level is static state, not part of the arrow, so each case sets it before the frame in
    // which the arrow picks its target.
    Gamemanager::getLevel = c.level;
    auto& arrow = add<Arrow>("Arrow");
    // This object exists in every case but is linked only when scene_target is set, so the case
    // expecting none also shows that an unlinked object is not picked up.
    GameObject& own = make("Target");
    own.transform().set_position({0.0f, 0.0f, 10.0f});
    if (c.scene_target) arrow.Target = &own;
    for (int k = 0; k < 5; ++k) {
        GameObject& t = make("TargetList[" + std::to_string(k) + "]");
        t.transform().set_position({static_cast<float>(k + 1), 0.0f, 0.0f});
        arrow.TargetList.push_back(&t);
    }
    const glm::quat before = arrow.transform().rotation();
    frame();
    GameObject* expected = c.expected >= 0 ? arrow.TargetList[static_cast<std::size_t>(c.expected)]
                           : c.expected == -1 ? &own
                                              : nullptr;
    EXPECT_EQ(arrow.Target, expected);
    if (expected == nullptr) {
        // Compared exactly, not within a tolerance: without a target the rotation must not be
        // touched at all.
        EXPECT_EQ(arrow.transform().rotation(), before) << "stays still";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ArrowLevelTest,
                         ::testing::Values(LevelCase{"LevelOne", 1, true, 0},
                                           LevelCase{"LevelThree", 3, true, 2},
                                           LevelCase{"LevelFive", 5, false, 4},
                                           LevelCase{"LevelSixKeepsSceneTarget", 6, true, -1},
                                           LevelCase{"LevelSixWithoutTarget", 6, false, -2},
                                           // before any level controller has run the level reads 0
                                           LevelCase{"NoLevelYet", 0, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 4 needs entry 3 but the list has only entry 0. The arrow must log that and keep its
// Target, not read past the end of the list.
TEST_F(DrivingSceneFixture, ArrowWithTooShortTargetListSaysSoAndKeepsItsTarget) {
    Gamemanager::getLevel = 4;
    auto& arrow = add<Arrow>("Arrow");
    GameObject& own = make("Target");
    arrow.Target = &own;
    arrow.TargetList.push_back(&make("TargetList[0]"));
    frame();
    EXPECT_EQ(arrow.Target, &own);
    EXPECT_TRUE(
        log().contains("Arrow on 'Arrow': TargetList holds 1 entries, level 4 needs entry "
                       "3; keeping the scene's Target"));
}

class CheckpointChainTest : public DrivingSceneFixture {
protected:
    // No frame runs in the constructor, so the controller first sees its lists in the test's own
    // first frame(), when both are complete.
    CheckpointChainTest() : controller(add<CheckpointController>("Checkpoints")) {
        for (int k = 0; k < 3; ++k) {
            auto& c = add<Checkpoint>("CheckpointsList[" + std::to_string(k) + "]");
            c.transform().set_position({10.0f * static_cast<float>(k + 1), 0.0f, 5.0f});
            controller.CheckpointsList.push_back(&c);
        }
        for (int k = 0; k < 5; ++k) {
            auto& a = add<LookAtTargetController>("Arrow[" + std::to_string(k) + "]");
            // The arrows stand at different places, so each needs its own heading: toward the
            // second checkpoint at (20, 0, 5), arrow k points along (20, 0, 5 + k).
            a.transform().set_position({0.0f, 0.0f, static_cast<float>(-k)});
            controller.Arrow.push_back(&a);
        }
    }
    // One flag per checkpoint, in list order, so a single comparison shows both which one is
    // visible and that no other is.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (Checkpoint* c : controller.CheckpointsList) out.push_back(c->object().active_self());
        return out;
    }
    void expect_arrows_on(const Checkpoint& c) {
        for (LookAtTargetController* a : controller.Arrow) {
            EXPECT_EQ(a->Target, &c.object()) << a->object().name();
        }
    }
    CheckpointController& controller;
};

TEST_F(CheckpointChainTest, ShowsOneCheckpointAtATimeAndHidesEverythingAfterTheLast) {
    frame();
    auto& list = controller.CheckpointsList;
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(controller.CurrentCheckpoint, list[0]);
    expect_arrows_on(*list[0]);

    // Not only the car: anything entering the current checkpoint passes it.
    list[0]->on_trigger_enter(make("Cone"));
    EXPECT_EQ(log().count("Activate"), 1u);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    expect_arrows_on(*list[1]);
    EXPECT_TRUE(list[0]->CheckpointActivated.empty()) << "the passed checkpoint is let go";

    // The arrows turn toward the new checkpoint.
    run_for(2.0);
    // The direction is worked out from each arrow's own position. A dot product above 0.9999 means
    // less than about one degree off.
    for (LookAtTargetController* a : controller.Arrow) {
        const glm::vec3 to =
            glm::normalize(list[1]->transform().position() - a->transform().position());
        EXPECT_GT(glm::dot(a->transform().forward(), to), 0.9999f) << a->object().name();
    }

    list[1]->on_trigger_enter(*car);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    expect_arrows_on(*list[2]);

    list[2]->on_trigger_enter(*car);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    for (LookAtTargetController* a : controller.Arrow) EXPECT_FALSE(a->object().active_self());
    // After the last pass CurrentCheckpoint stays on the last entry while CheckpointId moves on to
    // 3, the list size. CheckpointId is therefore no valid index any more.
    EXPECT_EQ(controller.CurrentCheckpoint, list[2]);
    EXPECT_EQ(controller.CheckpointId, 3);
    EXPECT_TRUE(list[2]->CheckpointActivated.empty());
    EXPECT_EQ(log().count("Activate"), 3u);
}

TEST_F(CheckpointChainTest, ACheckpointOutlivingItsControllerCallsNothingFreed) {
    frame();
    // Taken before the controller is destroyed, because its list must not be read through the
    // controller afterwards.
    Checkpoint& first = *controller.CheckpointsList[0];
    // Proves that the controller was registered to begin with; otherwise the empty check after the
    // destruction would show nothing.
    ASSERT_EQ(first.CheckpointActivated.size(), 1u);
    engine.scenes().destroy(controller.object());
    frame();
    EXPECT_TRUE(first.CheckpointActivated.empty());
    first.on_trigger_enter(*car);
    // The entry is still logged with the controller gone, so the log line does not depend on a
    // listener.
    EXPECT_EQ(log().count("Activate"), 1u);
}

TEST_F(DrivingSceneFixture, EmptyCheckpointListLeavesTheArrowsAsTheSceneSetThem) {
    auto& controller = add<CheckpointController>("Checkpoints");
    auto& arrow = add<LookAtTargetController>("Arrow[0]");
    controller.Arrow.push_back(&arrow);
    frame();
    EXPECT_EQ(controller.CurrentCheckpoint, nullptr);
    EXPECT_EQ(arrow.Target, nullptr);
    EXPECT_TRUE(arrow.object().active_self());
}

TEST_F(DrivingSceneFixture, ReverseHintStaysShownAfterTheCarLeaves) {
    auto& zone = add<Reversetext>("ReverseZone");
    auto& hint = add<Text>("Reverse");
    hint.object().set_active(false);
    zone.Reverse = &hint;
    frame();
    zone.on_trigger_enter(make("Cone"));
    EXPECT_FALSE(hint.object().active_self());
    zone.on_trigger_enter(*car);
    zone.on_trigger_exit(*car);
    // One second is well short of the reading time of about 4 s that the next test measures, so
    // leaving the zone alone must not hide the hint.
    run_for(1.0);
    EXPECT_TRUE(hint.object().active_self());
}

// The hint goes once the car is out of its zone and it has been up long enough to read, and the
// next entry brings it back. Steps at game seconds from the first entry.
TEST_F(DrivingSceneFixture, ReverseHintGoesOnceReadAndTheCarIsOutAndComesBackOnEntry) {
    auto& zone = add<Reversetext>("ReverseZone");
    auto& hint = add<Text>("Reverse");
    hint.object().set_active(false);
    zone.Reverse = &hint;
    frame();
    enum Event { kNone, kEnter, kLeave };
    // The event is played once the time is reached and the hint is checked right after it, with no
    // frame in between. Two steps at the same time, as at 12.0, therefore run no frame between
    // them. Reading time restarts on entry: after the entry at 21.0 the hint is up at 24.6 (3.6 s)
    // and gone at 25.1 (4.1 s), though 24.6 is already 4.6 s after the entry at 20.0.
    const struct Step {
        double at;
        Event event;
        bool shown;
        const char* why;
    } steps[] = {
        {0.0, kEnter, true, "the car drives in"},
        {0.5, kLeave, true, "straight out again: still up to be read"},
        {3.9, kNone, true, "not read yet"},
        {4.1, kNone, false, "read, and the car is out"},
        {5.0, kEnter, true, "back in: shown again"},
        {12.0, kNone, true, "stays while the car is in"},
        {12.0, kLeave, true, "out after a long stay"},
        {12.1, kNone, false, "long read: goes at once"},
        {20.0, kEnter, true, "in"},
        {20.5, kLeave, true, "out"},
        {21.0, kEnter, true, "in again before it went"},
        {21.2, kLeave, true, "out again"},
        {24.6, kNone, true, "the first exit's time is void: reading counts from the last entry"},
        {25.1, kNone, false, "read after the last entry"},
    };
    // Step times count from here, not from zero, because a frame has already run. The loop's 1e-9
    // slack keeps rounding in the summed frame times from adding an extra frame.
    const double start = now();
    for (const Step& s : steps) {
        while (now() < start + s.at - 1e-9) frame();
        if (s.event == kEnter) zone.on_trigger_enter(*car);
        if (s.event == kLeave) zone.on_trigger_exit(*car);
        EXPECT_EQ(hint.object().active_self(), s.shown) << "at " << s.at << " s: " << s.why;
    }
}

}  // namespace
}  // namespace qv::test
