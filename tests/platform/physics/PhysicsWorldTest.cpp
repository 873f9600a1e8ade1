/*
 * Drives a PhysicsWorld directly, with no engine or scene around it, and checks stepping, changes
 * of body type, ray casts, trigger volumes, removal and the refusal of bad input. Tests on the
 * shared fixture start with one wide ground slab, add bodies through a small settings helper, step
 * the world, then read back positions, velocities, events or hits. Bodies and volumes carry a user
 * number chosen at creation, and hits, events and debug shapes are matched by it. Families of
 * similar cases are tables fed to one parameterised test; the bad-input tests use bare worlds of
 * their own, so a refused body must leave a count of zero.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {
namespace {

// A step of kFrame cut into kSubstep pieces gives two substeps, which the substep test below
// counts on.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSubstep = 1.0f / 120.0f;
// glm's quaternion constructor takes w first, so this is no rotation, not a half turn about x.
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Makes a one-part box whose size is given in half extents: glm::vec3(0.5f) is a one-metre cube,
// resting on the ground with its centre at y = 0.5. Fixed bodies here pass mass 0; a dynamic body
// must have more than that or add_body throws.
BodySettings box_body(BodyType type, glm::vec3 position, glm::vec3 half, float mass,
                      std::uint64_t user) {
    BodySettings s;
    s.type = type;
    s.parts = {ShapePart{Shape::box(half)}};
    s.position = position;
    s.mass = mass;
    s.user = user;
    return s;
}

// A 200 m square of ground whose top is at y = 0.
class WorldTest : public ::testing::Test {
protected:
    // The slab is centred at y = -1 with half height 1, so it spans -2 to 0. It is the first body
    // added, which the contact and debug shape tests rely on for its place in pairs and lists.
    void SetUp() override {
        ground = world.add_body(box_body(BodyType::fixed, {0, -1, 0}, {100, 1, 100}, 0, kGround));
    }

    // Turns seconds into whole frames, rounding to the nearest because the float division can land
    // just under a whole number: 0.25 s is 15 steps, where truncation could give 14. Only the last
    // step's events can be expected afterwards, so tests that look for events step the world
    // themselves.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            world.step(kFrame, kSubstep);
        }
    }

    // Reserved for the slab: a test that gave another body user 1 could not tell it from the
    // ground in a hit.
    static constexpr std::uint64_t kGround = 1;
    PhysicsWorld world;
    BodyId ground;
};

TEST_F(WorldTest, DroppedBoxComesToRestOnTheGround) {
    const BodyId box =
        world.add_body(box_body(BodyType::dynamic, {0, 3, 0}, glm::vec3(0.5f), 10, 7));
    bool touched = false;
    // Contacts are looked at after each of the 300 steps, because the landing can fall in any one
    // of them and the box has long been still by the end. The pair is expected with the ground as
    // a and the box as b.
    for (int i = 0; i < 300; ++i) {
        world.step(kFrame, kSubstep);
        for (const ContactEvent& e : world.contact_events()) {
            if (e.phase == OverlapPhase::enter && e.a_user == kGround && e.b_user == 7) {
                touched = true;
            }
        }
    }
    EXPECT_TRUE(touched);
    EXPECT_NEAR(world.position(box).y, 0.5f, 0.02f);
    EXPECT_NEAR(world.position(box).x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(world.linear_velocity(box)), 0.01f);
    // Low speed alone is not enough: the body must also have been put to sleep within the five
    // seconds.
    EXPECT_TRUE(world.is_sleeping(box));
}

// Switches a falling body to kinematic and back. Kinematic must stop it dead, with velocity
// exactly zero and position unchanged to the last bit over 120 steps; dynamic again must start
// from rest, without the speed it had before.
TEST_F(WorldTest, KinematicBodyHoldsStillAndFallsOnceDynamicAgain) {
    const BodyId box =
        world.add_body(box_body(BodyType::dynamic, {2, 3, 1}, glm::vec3(0.5f), 10, 7));
    run(0.25f);  // falling
    world.set_kinematic(box, true);
    EXPECT_EQ(world.type(box), BodyType::kinematic);
    EXPECT_EQ(world.linear_velocity(box), glm::vec3(0.0f));
    const glm::vec3 held = world.position(box);
    // The box has to be caught well above its resting height of 0.5, or the fall after release
    // would prove nothing.
    ASSERT_GT(held.y, 1.5f);
    run(2.0f);
    EXPECT_EQ(world.position(box), held);

    world.set_kinematic(box, false);
    EXPECT_EQ(world.type(box), BodyType::dynamic);
    world.step(kFrame, kSubstep);
    // Released at rest: one frame of gravity, no jump.
    EXPECT_NEAR(world.position(box).y, held.y, 0.01f);
    run(3.0f);
    EXPECT_NEAR(world.position(box).y, 0.5f, 0.02f);
}

// Mass 0 is accepted for a kinematic body and refused only when it is asked to turn dynamic. With
// a mass of 5 the same switch works and the body falls. A fixed body cannot be made kinematic at
// all.
TEST_F(WorldTest, CreatedKinematicBodyNeedsMassToBecomeDynamic) {
    const BodyId massless =
        world.add_body(box_body(BodyType::kinematic, {0, 3, 0}, glm::vec3(0.5f), 0, 2));
    EXPECT_THROW(world.set_kinematic(massless, false), std::invalid_argument);
    const BodyId heavy =
        world.add_body(box_body(BodyType::kinematic, {3, 3, 0}, glm::vec3(0.5f), 5, 3));
    run(1.0f);
    EXPECT_EQ(world.position(heavy).y, 3.0f);
    world.set_kinematic(heavy, false);
    run(2.0f);
    EXPECT_NEAR(world.position(heavy).y, 0.5f, 0.02f);
    EXPECT_THROW(world.set_kinematic(ground, true), std::invalid_argument);
}

TEST_F(WorldTest, MovedKinematicBodyArrivesAtTheEndOfTheStepAndPushes) {
    const BodyId pusher =
        world.add_body(box_body(BodyType::kinematic, {-3, 0.5f, 0}, glm::vec3(0.5f), 0, 2));
    const BodyId crate =
        world.add_body(box_body(BodyType::dynamic, {0, 0.5f, 0}, glm::vec3(0.5f), 5, 3));
    run(0.5f);
    // The target is set again before every step, 0.05 m further on, so the pusher moves at 3 m/s.
    // It goes from x = -3 to 0; its front face starts at -2.5 and meets the crate's near face at
    // -0.5 after 2 m, about frame 40.
    for (int i = 1; i <= 60; ++i) {
        const glm::vec3 target(-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0.0f);
        world.move_kinematic(pusher, target, kIdentity);
        world.step(kFrame, kSubstep);
        ASSERT_NEAR(world.position(pusher).x, target.x, 1e-5f);
    }
    // The pusher's face ended at x = 0.5; the crate was shoved ahead of it.
    EXPECT_GT(world.position(crate).x, 0.9f);
}

// The box is placed exactly at rest height, so sleeping or not it would hardly move; the sleep
// flag is what shows that a second of stepping did not wake it. The heavier rammer then has 2 m to
// cover between the faces and must wake it by contact.
TEST_F(WorldTest, BodyStartingAsleepStaysPutUntilHit) {
    BodySettings cone = box_body(BodyType::dynamic, {0, 0.5f, 0}, glm::vec3(0.5f), 3, 8);
    cone.start_asleep = true;
    const BodyId still = world.add_body(cone);
    EXPECT_TRUE(world.is_sleeping(still));
    run(1.0f);
    EXPECT_TRUE(world.is_sleeping(still));
    const BodyId rammer =
        world.add_body(box_body(BodyType::dynamic, {-3, 0.5f, 0}, glm::vec3(0.5f), 50, 9));
    world.set_linear_velocity(rammer, {6, 0, 0});
    run(1.0f);
    EXPECT_GT(world.position(still).x, 0.5f);
}

TEST_F(WorldTest, TeleportClearsVelocity) {
    const BodyId box =
        world.add_body(box_body(BodyType::dynamic, {0, 5, 0}, glm::vec3(0.5f), 10, 7));
    run(0.5f);
    // Makes sure there is real falling speed to clear before the teleport.
    ASSERT_LT(world.linear_velocity(box).y, -1.0f);
    const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    world.set_transform(box, {4, 2, 4}, turned);
    EXPECT_EQ(world.position(box), glm::vec3(4, 2, 4));
    // A quaternion and its negative are the same turn, so the dot product may be 1 or -1; hence
    // the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(world.rotation(box), turned)), 1.0f, 1e-6f);
    EXPECT_EQ(world.linear_velocity(box), glm::vec3(0.0f));
}

TEST_F(WorldTest, SwitchedOffColliderIsAbsent) {
    const BodyId box =
        world.add_body(box_body(BodyType::dynamic, {0, 0.5f, 0}, glm::vec3(0.5f), 10, 7));
    // The ground body stays in the world with its collider off, and must vanish both for rays and
    // for the box already resting on it. The rays go down at x = 5, z = 5, clear of the box, so
    // the ground is all they could hit.
    world.set_collider_enabled(ground, false);
    EXPECT_FALSE(world.ray_cast({5, 5, 5}, {5, -5, 5}).has_value());
    run(0.5f);
    EXPECT_LT(world.position(box).y, -0.5f);  // fell through where the ground was
    world.set_collider_enabled(ground, true);
    EXPECT_TRUE(world.ray_cast({5, 5, 5}, {5, -5, 5}).has_value());
}

TEST_F(WorldTest, EqualInputsGiveEqualResults) {
    // Each call builds a fresh world and leaves the fixture's alone, so nothing carries over
    // between the two runs. The eight boxes are stacked with a 0.1 m gap and shifted sideways, so
    // that they collide and topple; the positions after 240 steps are compared exactly, with no
    // tolerance.
    auto simulate = [] {
        PhysicsWorld w;
        w.add_body(box_body(BodyType::fixed, {0, -1, 0}, {100, 1, 100}, 0, 1));
        std::vector<BodyId> boxes;
        for (int i = 0; i < 8; ++i) {
            const float f = static_cast<float>(i);
            boxes.push_back(
                w.add_body(box_body(BodyType::dynamic, {0.3f * f, 1.0f + 1.1f * f, 0.2f * f},
                                    glm::vec3(0.5f), 5 + f, 10 + i)));
        }
        for (int i = 0; i < 240; ++i) w.step(kFrame, kSubstep);
        std::vector<glm::vec3> out;
        for (BodyId b : boxes) out.push_back(w.position(b));
        return out;
    };
    EXPECT_EQ(simulate(), simulate());
}

// Counts add up from before: 1/60 s in 1/120 s pieces adds 2, one whole piece adds 1, and a second
// in 1/60 s pieces would want 60 but adds 8, making 11. Zero seconds is allowed and adds none.
TEST_F(WorldTest, StepSplitsIntoSubstepsAndDropsTimeBeyondTheLimit) {
    const std::uint64_t before = world.substep_count();
    world.step(kFrame, kSubstep);
    EXPECT_EQ(world.substep_count() - before, 2u);
    world.step(kFrame, kFrame);
    EXPECT_EQ(world.substep_count() - before, 3u);
    world.step(1.0f, kFrame);  // a long hitch: capped at the default 8 substeps
    EXPECT_EQ(world.substep_count() - before, 11u);
    world.step(0.0f, kFrame);
    EXPECT_EQ(world.substep_count() - before, 11u);
}

struct RayCase {
    const char* what;
    glm::vec3 from, to;
    // When false, the point, normal and user are not read.
    bool hits;
    glm::vec3 point;
    glm::vec3 normal;
    std::uint64_t user;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RayCase;
// without it a failure would show the case as raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.what;
}

// Bodies around the origin, above the ground: a box, a sphere, an upright cylinder, and a
// compound whose only part sits 2 m above its origin; plus a trigger rays must pass through.
class RayTest : public WorldTest, public ::testing::WithParamInterface<RayCase> {
protected:
    void SetUp() override {
        // The override replaces the base set-up, so the ground must be asked for here. No step is
        // run in this fixture: the rays must find bodies that were only just added.
        WorldTest::SetUp();
        world.add_body(box_body(BodyType::fixed, {10, 1, 0}, {1, 1, 1}, 0, 10));
        BodySettings sphere;
        sphere.parts = {ShapePart{Shape::sphere(1.0f)}};
        sphere.position = {-10, 1, 0};
        sphere.user = 11;
        world.add_body(sphere);
        BodySettings cylinder;
        cylinder.parts = {ShapePart{Shape::cylinder(0.5f, 1.0f)}};
        cylinder.position = {0, 1, 10};
        cylinder.user = 12;
        world.add_body(cylinder);
        BodySettings compound;
        compound.type = BodyType::kinematic;
        compound.parts = {ShapePart{Shape::box({1, 0.5f, 1}), {0, 2, 0}}};
        compound.position = {0, 0, -10};
        compound.user = 13;
        world.add_body(compound);
        TriggerSettings volume;
        volume.shape = Shape::box({3, 3, 3});
        // Spans z = 2 to 8 at the box's x, so a ray coming from z = 10 crosses it before the box's
        // face at z = 1.
        volume.position = {10, 1, 5};
        world.add_trigger(volume);
    }
};

TEST_P(RayTest, FirstHit) {
    const RayCase& c = GetParam();
    const auto hit = world.ray_cast(c.from, c.to);
    // Must be fatal, since a hit missing where one is due would be dereferenced below.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(glm::length(hit->point - c.point), 0.0f, 1e-4f)
        << hit->point.x << " " << hit->point.y << " " << hit->point.z;
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-4f);
    EXPECT_EQ(hit->user, c.user);
    // The fraction is measured along the whole ray: the box side case meets x = 9 after 4 m of 10,
    // so 0.4.
    EXPECT_NEAR(hit->fraction, glm::length(c.point - c.from) / glm::length(c.to - c.from), 1e-4f);
}

// Expected points come from centre plus size: the cylinder's side is at z = 10 - 0.5 = 9.5, the
// compound's top at y = 2 + 0.5 = 2.5. The ray inside the ground runs from y = -0.5 to -1.5 in a
// slab reaching down to -2, so it crosses no surface and counts as a miss.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayTest,
    ::testing::Values(
        RayCase{"box side", {5, 1, 0}, {15, 1, 0}, true, {9, 1, 0}, {-1, 0, 0}, 10},
        // Passes through the trigger volume first.
        RayCase{"box side behind a trigger",
                {10, 1, 10},
                {10, 1, -10},
                true,
                {10, 1, 1},
                {0, 0, 1},
                10},
        RayCase{"sphere", {-10, 5, 0}, {-10, -5, 0}, true, {-10, 2, 0}, {0, 1, 0}, 11},
        RayCase{
            "cylinder side", {0, 1.5f, 5}, {0, 1.5f, 15}, true, {0, 1.5f, 9.5f}, {0, 0, -1}, 12},
        RayCase{"cylinder cap", {0.2f, 5, 10}, {0.2f, -5, 10}, true, {0.2f, 2, 10}, {0, 1, 0}, 12},
        RayCase{"compound part, not its origin",
                {0, 5, -10},
                {0, -5, -10},
                true,
                {0, 2.5f, -10},
                {0, 1, 0},
                13},
        // Iterative ray tests lose precision far from a big box's centre.
        RayCase{
            "far out on the ground", {95, 1, -95}, {95, -1, -95}, true, {95, 0, -95}, {0, 1, 0}, 1},
        RayCase{"from inside the ground", {0, -0.5f, 30}, {0, -1.5f, 30}, false, {}, {}, 0},
        RayCase{"past everything", {50, 5, 50}, {60, 5, 60}, false, {}, {}, 0}));

TEST_F(WorldTest, RayCastSkipsTheIgnoredBody) {
    const BodyId roof = world.add_body(box_body(BodyType::fixed, {0, 3, 0}, {1, 0.1f, 1}, 0, 5));
    ASSERT_EQ(world.ray_cast({0, 5, 0}, {0, -5, 0})->user, 5u);
    // Ignoring the roof must uncover the next body along the ray, not turn the whole cast into a
    // miss.
    EXPECT_EQ(world.ray_cast({0, 5, 0}, {0, -5, 0}, roof)->user, kGround);
}

// Rays through trigger volumes see only volumes, and only the ones the filter takes.
TEST_F(WorldTest, RayCastThroughTriggersTakesOnlyWhatTheFilterTakes) {
    auto volume = [&](glm::vec3 at, std::uint64_t user) {
        TriggerSettings t;
        t.shape = Shape::box({0.5f, 0.5f, 0.5f});
        t.position = at;
        t.user = user;
        return world.add_trigger(t);
    };
    volume({0, 1, -3}, 7);  // nearer, not taken by the filter below
    const TriggerId far = volume({0, 1, -6}, 8);
    // The wall stands in front of both volumes, so a cast that met solids would stop there.
    world.add_body(box_body(BodyType::fixed, {0, 1, -1.5f}, {1, 1, 0.1f}, 0, 9));  // a solid wall
    const glm::vec3 from{0, 1, 0}, to{0, 1, -10};
    EXPECT_EQ(world.ray_cast_triggers(from, to)->user, 7u) << "solids are not seen";
    const auto hit = world.ray_cast_triggers(from, to, [](std::uint64_t u) { return u == 8; });
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->trigger, far);
    // The far volume's near face is at z = -6 + 0.5 = -5.5, which is 5.5 m along a 10 m ray.
    EXPECT_NEAR(hit->point.z, -5.5f, 1e-4f);
    EXPECT_NEAR(hit->fraction, 0.55f, 1e-4f);
    EXPECT_FALSE(world.ray_cast_triggers(from, to, [](std::uint64_t) { return false; }));
    world.set_trigger_enabled(far, false);
    EXPECT_FALSE(world.ray_cast_triggers(from, to, [](std::uint64_t u) { return u == 8; }))
        << "a volume switched off is absent";
}

// Shapes are expected in the order added, a body's parts one after another, with triggers last. A
// part's transform is the body's with the part's offset applied: 1 + 0.6 puts the first car part
// at y = 1.6. The switched-off box must not appear.
TEST_F(WorldTest, DebugShapesListEnabledCollidersAndTriggers) {
    BodySettings car;
    car.type = BodyType::dynamic;
    car.mass = 100;
    car.parts = {ShapePart{Shape::box({1, 0.5f, 2}), {0, 0.6f, 0}},
                 ShapePart{Shape::sphere(0.3f), {0, 0, 1}}};
    car.position = {5, 1, 0};
    car.user = 20;
    world.add_body(car);
    const BodyId off = world.add_body(box_body(BodyType::fixed, {0, 5, 0}, glm::vec3(1), 0, 21));
    world.set_collider_enabled(off, false);
    TriggerSettings bay;
    bay.shape = Shape::cylinder(2, 1);
    bay.position = {0, 1, 8};
    bay.user = 30;
    world.add_trigger(bay);

    std::vector<DebugShape> shapes;
    world.for_each_debug_shape([&](const DebugShape& s) { shapes.push_back(s); });
    ASSERT_EQ(shapes.size(), 4u);  // ground, two car parts, the bay
    EXPECT_EQ(shapes[0].user, kGround);
    EXPECT_EQ(shapes[1].kind, ShapeKind::box);
    EXPECT_EQ(shapes[1].half_extents, glm::vec3(1, 0.5f, 2));
    EXPECT_NEAR(glm::length(glm::vec3(shapes[1].transform[3]) - glm::vec3(5, 1.6f, 0)), 0.0f,
                1e-5f);
    EXPECT_EQ(shapes[2].kind, ShapeKind::sphere);
    EXPECT_EQ(shapes[2].radius, 0.3f);
    EXPECT_FALSE(shapes[2].trigger);
    EXPECT_TRUE(shapes[3].trigger);
    EXPECT_EQ(shapes[3].kind, ShapeKind::cylinder);
    EXPECT_EQ(shapes[3].user, 30u);
    EXPECT_EQ(shapes[3].half_height, 1.0f);
}

TEST_F(WorldTest, RemovedIdsStayDeadWhenTheirSlotIsReused) {
    const BodyId first = world.add_body(box_body(BodyType::fixed, {0, 5, 0}, glm::vec3(1), 0, 5));
    EXPECT_TRUE(world.remove_body(first));
    EXPECT_FALSE(world.remove_body(first));
    const BodyId second = world.add_body(box_body(BodyType::fixed, {0, 5, 0}, glm::vec3(1), 0, 6));
    // The slot is shared, so the index alone cannot tell the two ids apart; the old one must still
    // be refused by contains and position.
    EXPECT_EQ(second.index, first.index);
    EXPECT_FALSE(world.contains(first));
    EXPECT_TRUE(world.contains(second));
    EXPECT_THROW(world.position(first), std::invalid_argument);
    EXPECT_EQ(world.body_count(), 2u);
}

// Removed fixed bodies and volumes leave the broadphase together later (at the next step or
// query); when most of it goes the tree is built again from what stays. Either way what was
// removed must be gone for good, and what stays must still be met.
struct Removal {
    const char* what;
    int posts;   // fixed posts in a row, 2 m apart, each with a volume round it
    int removed; // from the first
};

void PrintTo(const Removal& c, std::ostream* os) {
    *os << c.what;
}

class RemovalTest : public WorldTest, public ::testing::WithParamInterface<Removal> {};

// Post i spans y = 0.1 to 0.9 and its volume 1.1 to 2.9. Neighbouring volumes are 0.2 m apart, so
// a box meets only the one at its own post. Users start at 100 for posts, 200 for volumes and 300
// for boxes, which keeps the three kinds distinct for these small counts.
TEST_P(RemovalTest, RemovedPostsAreGoneAndTheOthersStay) {
    const Removal& c = GetParam();
    std::vector<BodyId> posts;
    std::vector<TriggerId> volumes;
    for (int i = 0; i < c.posts; ++i) {
        const glm::vec3 at{2.0f * static_cast<float>(i), 0.5f, 0};
        posts.push_back(world.add_body(box_body(BodyType::fixed, at, glm::vec3(0.4f), 0, 100 + i)));
        TriggerSettings volume;
        volume.shape = Shape::box(glm::vec3(0.9f));
        volume.position = at + glm::vec3(0, 1.5f, 0);
        volume.user = 200 + i;
        volumes.push_back(world.add_trigger(volume));
    }
    world.step(kFrame, kSubstep);  // all in the tree before any goes
    for (int i = 0; i < c.removed; ++i) {
        EXPECT_TRUE(world.remove_body(posts[i]));
        EXPECT_TRUE(world.remove_trigger(volumes[i]));
    }
    // A box joins over every post before the removals have left the tree.
    std::vector<BodyId> boxes;
    for (int i = 0; i < c.posts; ++i) {
        boxes.push_back(world.add_body(box_body(
            BodyType::dynamic, {2.0f * static_cast<float>(i), 1.5f, 0}, glm::vec3(0.2f), 1, 300 + i)));
    }
    std::vector<std::uint64_t> entered;
    // Boxes start at y = 1.3 to 1.7, already inside the volumes that remain, so an enter may come
    // in the very first step; events are therefore gathered from every one.
    for (int frame = 0; frame < 90; ++frame) {
        world.step(kFrame, kSubstep);
        for (const TriggerEvent& e : world.trigger_events()) {
            if (e.phase == OverlapPhase::enter) entered.push_back(e.trigger_user);
        }
    }
    for (int i = 0; i < c.posts; ++i) {
        const bool gone = i < c.removed;
        SCOPED_TRACE(i);
        // A box over a removed post falls to the ground; one over a post that stays rests on it.
        EXPECT_NEAR(world.position(boxes[i]).y, gone ? 0.2f : 1.1f, 0.05f);
        // At z = 0.3 the ray passes beside the box, whose half width is 0.2, yet still meets a
        // post of half width 0.4.
        const auto hit = world.ray_cast({2.0f * static_cast<float>(i), 3, 0.3f},
                                        {2.0f * static_cast<float>(i), -1, 0.3f});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->user, gone ? kGround : 100u + static_cast<std::uint64_t>(i));
        const bool reported =
            std::find(entered.begin(), entered.end(), 200u + static_cast<std::uint64_t>(i)) !=
            entered.end();
        EXPECT_EQ(reported, !gone);
    }
    // Ground, posts and boxes less the posts taken out: with nine of ten removed, 1 + 20 - 9 = 12.
    // Volumes are not bodies and do not count.
    EXPECT_EQ(world.body_count(), static_cast<std::size_t>(1 + 2 * c.posts - c.removed));
}

// The last argument builds test names such as 9of10. GoogleTest takes only letters, digits and
// underscores there and needs each name unique, so the descriptions cannot serve, and two rows
// with equal counts would clash.
INSTANTIATE_TEST_SUITE_P(
    FewOrMost, RemovalTest,
    ::testing::Values(Removal{"one of ten, taken out alone", 10, 1},
                      Removal{"nine of ten, the tree built again", 10, 9},
                      Removal{"all of them", 10, 10}),
    [](const auto& info) { return std::to_string(info.param.removed) + "of" + std::to_string(info.param.posts); });

struct BadBody {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(BodySettings&);
    const char* message;  // part of the error text
};

void PrintTo(const BadBody& c, std::ostream* os) {
    *os << c.what;
}

class BadBodyTest : public ::testing::TestWithParam<BadBody> {};

TEST_P(BadBodyTest, IsRefusedWithItsReason) {
    // Starts from settings that are valid as they stand, so the one spoilt field is the sole cause
    // of the refusal.
    BodySettings s = box_body(BodyType::dynamic, {0, 0, 0}, glm::vec3(1), 10, 1);
    GetParam().spoil(s);
    PhysicsWorld world;
    try {
        world.add_body(s);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        // The text must name both the bad value and the call that refused it.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("add_body"), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.body_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BadBodyTest,
    ::testing::Values(
        BadBody{"negative mass", [](BodySettings& s) { s.mass = -1; }, "mass = -1 must be >= 0 kg"},
        BadBody{"dynamic without mass", [](BodySettings& s) { s.mass = 0; }, "for a dynamic body"},
        BadBody{"no shape", [](BodySettings& s) { s.parts.clear(); }, "parts is empty"},
        BadBody{"flat box", [](BodySettings& s) { s.parts[0].shape.half_extents.y = 0; },
                "parts[0].shape.half_extents.y = 0"},
        BadBody{"NaN position", [](BodySettings& s) { s.position.x = std::nanf(""); },
                "position is not finite"},
        BadBody{"zero rotation", [](BodySettings& s) { s.rotation = glm::quat(0, 0, 0, 0); },
                "rotation is zero"},
        BadBody{"bouncier than 1", [](BodySettings& s) { s.restitution = 2; }, "restitution"}));

TEST(PhysicsWorldInput, BadCallsThrowNamingTheCall) {
    PhysicsWorld world;
    // Returns the error text, or "no error" when nothing was thrown; that matches none of the
    // texts looked for, so a call wrongly accepted fails its check. Exceptions of other types pass
    // through and fail the test.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { world.step(-1.0f, kSubstep); }),
              "PhysicsWorld::step: seconds = -1.000000 must be >= 0");
    EXPECT_NE(message([&] { world.step(kFrame, 0.0f); }).find("substep"), std::string::npos);
    EXPECT_NE(message([&] {
                  world.set_position(BodyId{}, {0, 0, 0});
              }).find("set_position: body"),
              std::string::npos);
    EXPECT_NE(message([&] {
                  world.set_trigger_enabled(TriggerId{3, 1}, true);
              }).find("trigger 3/1 is not in this world"),
              std::string::npos);
    EXPECT_NE(message([&] {
                  world.ray_cast({0, std::numeric_limits<float>::infinity(), 0}, {});
              }).find("ray_cast: from is not finite"),
              std::string::npos);
    TriggerSettings no_size;
    no_size.shape = Shape::sphere(-1);
    EXPECT_NE(message([&] { world.add_trigger(no_size); }).find("shape.radius = -1"),
              std::string::npos);
    PhysicsWorldSettings bad;
    bad.max_substeps = 0;
    // The world is built inside the lambda because it is the constructor that throws.
    EXPECT_NE(message([&] { PhysicsWorld w(bad); }).find("max_substeps = 0"), std::string::npos);
}

}  // namespace
}  // namespace qv
