/*
 * Moves bodies in and out of trigger volumes and checks which enter and exit events each step
 * reports. The fixture's world has no gravity, so where a ball is at a given frame follows from
 * its start and speed alone. Its step() and run() return events with blank ids, ready to compare
 * with those made by enter() and exit_of(). Events belong to the step just taken and are read
 * before the next one. The sleeping test uses a separate world with gravity and a ground.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace qv {

// This and the == below stand in qv itself, beside TriggerEvent. gtest and std::vector find them
// by argument-dependent lookup, which would not look inside the unnamed namespace.
void PrintTo(const TriggerEvent& e, std::ostream* os) {
    *os << (e.phase == OverlapPhase::enter ? "enter" : "exit") << "(trigger " << e.trigger_user
        << ", body " << e.other_user << ")";
}

// Ids count as well, so an event straight from the world does not equal one from enter() until its
// ids are blanked.
bool operator==(const TriggerEvent& a, const TriggerEvent& b) {
    return a.trigger_user == b.trigger_user && a.other_user == b.other_user && a.phase == b.phase &&
           a.trigger == b.trigger && a.other == b.other;
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSubstep = 1.0f / 120.0f;
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

TriggerEvent enter(std::uint64_t trigger, std::uint64_t other) {
    return {trigger, other, OverlapPhase::enter, {}, {}};
}
TriggerEvent exit_of(std::uint64_t trigger, std::uint64_t other) {
    return {trigger, other, OverlapPhase::exit, {}, {}};
}

// Weightless, so bodies stay where they are put or glide at the velocity they are given.
class TriggerTest : public ::testing::Test {
protected:
    static PhysicsWorldSettings weightless() {
        PhysicsWorldSettings s;
        s.gravity = glm::vec3(0.0f);
        return s;
    }

    TriggerId add_volume(Shape shape, glm::vec3 position, std::uint64_t user) {
        TriggerSettings s;
        s.shape = shape;
        s.position = position;
        s.user = user;
        return world.add_trigger(s);
    }

    BodyId add_ball(BodyType type, glm::vec3 position, std::uint64_t user) {
        BodySettings s;
        s.type = type;
        // A dynamic body without mass is refused by add_body; the other types do without.
        s.mass = type == BodyType::dynamic ? 1.0f : 0.0f;
        s.parts = {ShapePart{Shape::sphere(0.5f)}};
        s.position = position;
        // Without damping a ball keeps its speed, which the frame numbers worked out in the tests
        // depend on.
        s.linear_damping = 0.0f;
        s.user = user;
        return world.add_body(s);
    }

    // The events of one step, with ids blanked so rows compare on users and phase.
    std::vector<TriggerEvent> step() {
        world.step(kFrame, kSubstep);
        std::vector<TriggerEvent> out = world.trigger_events();
        for (TriggerEvent& e : out) {
            e.trigger = {};
            e.other = {};
        }
        return out;
    }

    // Gathers the events of all the steps, since each step reports only its own.
    std::vector<TriggerEvent> run(float seconds) {
        std::vector<TriggerEvent> all;
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            for (const TriggerEvent& e : step()) all.push_back(e);
        }
        return all;
    }

    PhysicsWorld world{weightless()};
};

TEST_F(TriggerTest, BodyPassingThroughEntersThenExitsWithUserValues) {
    const TriggerId gate = add_volume(Shape::box({1, 1, 1}), {0, 0, 0}, 10);
    const BodyId ball = add_ball(BodyType::dynamic, {-5, 0, 0}, 20);
    world.set_linear_velocity(ball, {5, 0, 0});

    // Stays at -1 if the event never comes, which fails the check on the frame number.
    int entered_at = -1;
    int left_at = -1;
    std::vector<TriggerEvent> all;
    for (int frame = 0; frame < 120; ++frame) {
        world.step(kFrame, kSubstep);
        for (const TriggerEvent& e : world.trigger_events()) {
            // Checked here because the ids are blanked before the list is compared.
            EXPECT_EQ(e.trigger, gate);
            EXPECT_EQ(e.other, ball);
            (e.phase == OverlapPhase::enter ? entered_at : left_at) = frame;
            all.push_back(e);
            all.back().trigger = {};
            all.back().other = {};
        }
    }
    EXPECT_EQ(all, (std::vector{enter(10, 20), exit_of(10, 20)}));
    // Touching at x = -1.5 after 0.7 s (frame 42) and clear at x = 1.5 after 1.3 s (frame 78),
    // each seen within a substep or two.
    EXPECT_NEAR(entered_at, 42, 1);
    EXPECT_NEAR(left_at, 78, 1);
}

TEST_F(TriggerTest, EnteringTwoVolumesInOneStepGivesTwoEnters) {
    add_volume(Shape::box({1, 1, 1}), {0, 0, 0}, 1);
    add_volume(Shape::cylinder(1, 1), {0.5f, 0, 0}, 2);
    const BodyId ball = add_ball(BodyType::dynamic, {-10, 0, 0}, 7);
    EXPECT_TRUE(step().empty());
    // The move itself reports nothing; the next step finds the overlaps. At x = 0.25 the ball is
    // inside both volumes, and their events come in the order the volumes were added.
    world.set_position(ball, {0.25f, 0, 0});
    EXPECT_EQ(step(), (std::vector{enter(1, 7), enter(2, 7)}));
    EXPECT_TRUE(run(1.0f).empty());  // staying inside reports nothing more
}

TEST_F(TriggerTest, EnterAndExitWithinOneStepAreBothReportedInOrder) {
    add_volume(Shape::box({0.5f, 1, 1}), {0, 0, 0}, 1);
    const BodyId ball = add_ball(BodyType::dynamic, {-1.5f, 0, 0}, 7);
    // The ball moves 0.375 m per substep. It overlaps while its centre is between x = -1 and 1, so
    // it is inside from the second substep (-0.75) and out by the seventh (1.125). Before and
    // after the whole step it is outside, so a single test per step would miss it.
    world.set_linear_velocity(ball, {6, 0, 0});
    // One step of 0.5 s in 8 substeps: the ball crosses the 1 m volume (plus its own 1 m).
    world.step(0.5f, 0.0625f);
    const auto& events = world.trigger_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, OverlapPhase::enter);
    EXPECT_EQ(events[1].phase, OverlapPhase::exit);
}

TEST_F(TriggerTest, SwitchedOffColliderGivesNoEventsUntilBackOn) {
    add_volume(Shape::box({2, 2, 2}), {0, 0, 0}, 1);
    const BodyId ball = add_ball(BodyType::dynamic, {0, 0, 0}, 7);
    // The ball lies inside from the start, so only the switch keeps the enter back.
    world.set_collider_enabled(ball, false);
    EXPECT_TRUE(run(0.5f).empty());
    world.set_collider_enabled(ball, true);
    EXPECT_EQ(step(), std::vector{enter(1, 7)});
    // Switched off while inside: gone without an exit, and back with a fresh enter.
    world.set_collider_enabled(ball, false);
    EXPECT_TRUE(run(0.5f).empty());
    world.set_collider_enabled(ball, true);
    EXPECT_EQ(step(), std::vector{enter(1, 7)});
}

TEST_F(TriggerTest, VolumeSwitchedOffReportsNothingAndReportsAgainWhenBackOn) {
    const TriggerId bay = add_volume(Shape::box({2, 2, 2}), {0, 0, 0}, 1);
    const BodyId ball = add_ball(BodyType::dynamic, {0, 0, 0}, 7);
    EXPECT_EQ(step(), std::vector{enter(1, 7)});
    world.set_trigger_enabled(bay, false);
    EXPECT_TRUE(run(0.25f).empty());
    world.set_position(ball, {10, 0, 0});  // leaves while the volume is off: no exit either
    EXPECT_TRUE(run(0.25f).empty());
    world.set_position(ball, {0, 0, 0});
    EXPECT_TRUE(run(0.25f).empty());
    // The volume does not remember who was inside before it was switched off: the ball gets a new
    // enter although it is back where it was.
    world.set_trigger_enabled(bay, true);
    EXPECT_EQ(step(), std::vector{enter(1, 7)});
}

TEST_F(TriggerTest, KinematicBodiesCountFixedOnesDoNot) {
    add_volume(Shape::box({2, 2, 2}), {0, 0, 0}, 1);
    // Lies well inside the volume, so the empty step below shows that the body's type is what
    // rules it out.
    add_ball(BodyType::fixed, {0.5f, 0, 0}, 5);
    const BodyId lift = add_ball(BodyType::kinematic, {-10, 0, 0}, 6);
    EXPECT_TRUE(step().empty());
    world.set_position(lift, {-0.5f, 0, 0});
    EXPECT_EQ(step(), std::vector{enter(1, 6)});
}

TEST_F(TriggerTest, CompoundBodyEntersOnceThoughSeveralPartsOverlap) {
    add_volume(Shape::box({3, 3, 3}), {0, 0, 0}, 1);
    BodySettings car;
    car.type = BodyType::dynamic;
    car.mass = 100;
    // Both parts lie inside the volume, but events are counted per body, so one enter is expected,
    // not two.
    car.parts = {ShapePart{Shape::box({0.5f, 0.5f, 0.5f}), {-1, 0, 0}},
                 ShapePart{Shape::box({0.5f, 0.5f, 0.5f}), {1, 0, 0}}};
    car.user = 9;
    world.add_body(car);
    EXPECT_EQ(step(), std::vector{enter(1, 9)});
}

TEST(TriggerWithGravity, BodyAsleepInsideStaysInsideAndLeavesWhenTheVolumeMoves) {
    // The fixture's weightless world would not do: the crate has to rest on something to fall
    // asleep.
    PhysicsWorld world;
    BodySettings ground;
    ground.parts = {ShapePart{Shape::box({50, 1, 50})}};
    ground.position = {0, -1, 0};
    world.add_body(ground);
    TriggerSettings bay;
    bay.shape = Shape::box({2, 1, 3});
    bay.position = {0, 1, 0};
    bay.user = 1;
    const TriggerId id = world.add_trigger(bay);
    BodySettings crate;
    crate.type = BodyType::dynamic;
    crate.mass = 20;
    crate.parts = {ShapePart{Shape::box(glm::vec3(0.5f))}};
    crate.position = {0, 0.5f, 0};
    crate.user = 7;
    const BodyId box = world.add_body(crate);

    int enters = 0;
    int exits = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame, kSubstep);
            for (const TriggerEvent& e : world.trigger_events()) {
                (e.phase == OverlapPhase::enter ? enters : exits) += 1;
            }
        }
    };
    // 5 s, enough for the crate to fall asleep. Sleeping inside must give neither an exit nor a
    // second enter.
    run(300);
    EXPECT_TRUE(world.is_sleeping(box));
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    // The volume now spans x = 8 to 12, away from the crate at x = 0. The crate has not moved, so
    // the exit must come from the volume's move.
    world.set_trigger_transform(id, {10, 1, 0}, kIdentity);
    run(2);
    EXPECT_EQ(exits, 1);
}

TEST_F(TriggerTest, RemovingABodyInsideDropsItSilently) {
    add_volume(Shape::box({2, 2, 2}), {0, 0, 0}, 1);
    const BodyId first = add_ball(BodyType::dynamic, {0, 0, 0}, 7);
    EXPECT_EQ(step(), std::vector{enter(1, 7)});
    world.remove_body(first);
    // No exit is sent for a removed body, so code that counts who is inside has to deal with
    // removal itself.
    EXPECT_TRUE(step().empty());
    // A new body in the freed slot is a new arrival, not a continuation.
    add_ball(BodyType::dynamic, {0, 0, 0}, 8);
    EXPECT_EQ(step(), std::vector{enter(1, 8)});
}

}  // namespace
}  // namespace qv
