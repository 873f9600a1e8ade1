/*
 * Drives simulated cars over flat ground in a real PhysicsWorld and checks where they end up. A
 * test makes a car, gives it an input for some seconds and compares its place, speed and tilt with
 * limits measured from the start pose. One group of tests runs on each preset, and the rest use a
 * chosen preset to look at one behaviour. In each frame the car's update comes before the world's
 * step, and an input stays in force until the next one is set.
 */
#include "platform/vehicle/VehicleSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace qv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Half a frame, so each world step is made of two substeps.
constexpr float kSubstep = 1.0f / 120.0f;
constexpr std::uint64_t kCar = 42;

// A car on a 1 km square of flat ground (top at y = 0), facing 30° left of -Z so that nothing
// depends on the car being lined up with the world axes.
class CarTest : public ::testing::Test {
protected:
    void SetUp() override {
        BodySettings ground;
        // The box is given by half its size: 500 reaches 1 km across, and a half height of 1
        // centred at y = -1 puts the top at 0.
        ground.parts = {ShapePart{Shape::box({500, 1, 500})}};
        ground.position = {0, -1, 0};
        ground.user = 1;
        world.add_body(ground);
    }

    void make_car(const VehicleSettings& settings) {
        // The new car is built before the old one is destroyed, so for a moment both are in the
        // world. No step is taken in between. Pointers or ids taken from the old car are no use
        // afterwards.
        car = std::make_unique<VehicleSim>(world, settings, start, heading, kCar);
    }

    void drive(DriveInput input, float seconds) {
        car->set_input(input);
        // Rounded, not cut off, because a float division can land just under a whole number and
        // lose a frame: 0.5 s is 30 frames, and kFrame itself is exactly one.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            car->update(kFrame);
            world.step(kFrame, kSubstep);
        }
    }

    // Car position relative to the start, along the start's forward and right directions (m).
    float ahead() const { return glm::dot(car->position() - start_origin(), start_forward()); }
    float aside() const { return glm::dot(car->position() - start_origin(), start_right()); }
    // The start is a point on the ground while a car's position is measured at its rest height, so
    // that height is added.
    glm::vec3 start_origin() const { return start + glm::vec3(0, car->rest_height(), 0); }
    // About (-0.5, 0, -0.87): a positive turn about Y swings -Z towards -X.
    glm::vec3 start_forward() const { return heading * glm::vec3(0, 0, -1); }
    glm::vec3 start_right() const { return heading * glm::vec3(1, 0, 0); }
    // The cosine of the car's tilt: 1 is level, 0.99 is about 8 degrees and 0.95 about 18.
    float up_y() const { return (car->rotation() * glm::vec3(0, 1, 0)).y; }

    const glm::vec3 start{3.0f, 0.0f, -2.0f};
    const glm::quat heading = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    PhysicsWorld world;
    // Declared after the world so that it is destroyed first, as a car takes its body out of the
    // world when it goes.
    std::unique_ptr<VehicleSim> car;
};

// Every preset must pass the same drive: pull away, stop, reverse, turn right, park still.
class PresetTest : public CarTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // The ground has to be laid by the base class, since overriding SetUp replaces it.
        CarTest::SetUp();
        make_car(vehicle_preset(GetParam()));
    }
};

// GoogleTest takes only letters, digits and underscores in these names, so spaces are replaced.
// The names must also differ from each other.
std::string preset_name(const ::testing::TestParamInfo<int>& info) {
    std::string name = vehicle_preset(info.param).name;
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
}

TEST_P(PresetTest, DrivesForwardBrakesAndReverses) {
    drive({}, 0.5f);
    EXPECT_NEAR(ahead(), 0.0f, 0.01f);  // started at rest on its wheels

    // The input's values are throttle, brake, steer and handbrake, in that order; a negative
    // throttle drives backwards.
    drive({1.0f, 0, 0, false}, 3.0f);
    EXPECT_GT(car->speed_kmh(), 15.0f);
    EXPECT_GT(ahead(), 5.0f);
    EXPECT_NEAR(aside(), 0.0f, 0.3f);
    EXPECT_GT(glm::dot(car->forward(), start_forward()), 0.999f);
    for (int w = 0; w < VehicleSim::kWheelCount; ++w) EXPECT_TRUE(car->wheel_on_ground(w));

    const float braking_from = ahead();
    drive({0, 1.0f, 0, false}, 3.0f);
    EXPECT_NEAR(car->speed_kmh(), 0.0f, 0.5f);
    EXPECT_LT(ahead() - braking_from, 12.0f);  // strong brakes: well under 12 m

    const float reversing_from = ahead();
    drive({-1.0f, 0, 0, false}, 3.0f);
    EXPECT_LT(car->speed_kmh(), -5.0f);
    EXPECT_LT(ahead(), reversing_from - 2.0f);
    EXPECT_GT(up_y(), 0.99f);
}

// Off the pedal a car slows by itself, as parking wants: it stands within about 3 s of letting
// go at 15 km/h (or near its top speed backwards), and a short tap moves it a little.
TEST_P(PresetTest, LettingGoStopsTheCarAndATapMovesItALittle) {
    const VehicleSettings s = vehicle_preset(GetParam());
    for (const float pedal : {1.0f, -1.0f}) {
        // A car that reverses at no more than 10 km/h, say, is let go at 9, because it would never
        // get to 15.
        const float from_kmh = pedal > 0 ? 15.0f : std::min(15.0f, 0.9f * s.reverse_top_speed);
        make_car(s);
        car->set_input({pedal, 0, 0, false});
        // Stepped by hand because the speed is looked at before each frame. The limit of 600
        // frames, 10 s, keeps a car that never gets there from looping for ever, and the assertion
        // after it then reports that.
        for (int i = 0; i < 600 && std::abs(car->speed_kmh()) < from_kmh; ++i) {
            car->update(kFrame);
            world.step(kFrame, kSubstep);
        }
        ASSERT_GE(std::abs(car->speed_kmh()), from_kmh) << "pedal " << pedal;
        const float from = ahead();
        drive({}, 3.0f);
        EXPECT_LT(std::abs(car->speed_kmh()), 0.5f) << "pedal " << pedal;
        // Slowing evenly from 15 km/h (4.17 m/s) to rest in 3 s covers about 6.3 m, just inside
        // this limit.
        EXPECT_LT(std::abs(ahead() - from), 7.0f) << "pedal " << pedal;
    }

    make_car(s);
    drive({1.0f, 0, 0, false}, 0.2f);
    drive({}, 2.0f);
    EXPECT_GT(ahead(), 0.03f);
    EXPECT_LT(ahead(), 0.7f);
    EXPECT_LT(std::abs(car->speed_kmh()), 0.5f);
}

TEST_P(PresetTest, SteeringRightTurnsRight) {
    drive({0.5f, 0, 1.0f, false}, 3.0f);
    EXPECT_GT(aside(), 1.0f);
    // Heading swung clockwise seen from above: forward moved toward the start's right.
    EXPECT_GT(glm::dot(car->forward(), start_right()), 0.3f);
    EXPECT_GT(up_y(), 0.95f);

    // Takes the first car out of the world before the second is put down on the same start.
    car = nullptr;  // and the other way round from a fresh start
    make_car(vehicle_preset(GetParam()));
    drive({0.5f, 0, -1.0f, false}, 3.0f);
    EXPECT_LT(aside(), -1.0f);
}

TEST_P(PresetTest, StaysStillWithNoInput) {
    drive({1.0f, 0, 0.5f, false}, 2.0f);
    // Braking with no steer also lets the wheels straighten, so the pose recorded next is one the
    // car can keep.
    drive({0, 1.0f, 0, false}, 3.0f);
    const glm::vec3 parked = car->position();
    const glm::quat facing = car->rotation();
    const glm::mat4 wheel = car->wheel_transform(0);
    drive({}, 10.0f);
    EXPECT_LT(glm::length(car->position() - parked), 0.01f);
    // A quaternion and its negative are the same rotation, hence the absolute value. This limit
    // allows about half a degree of turn.
    EXPECT_GT(std::abs(glm::dot(car->rotation(), facing)), 0.99999f);
    EXPECT_NEAR(car->speed_kmh(), 0.0f, 0.05f);
    EXPECT_LT(glm::length(car->linear_velocity()), 0.01f);
    // Column 3 of the matrix is the wheel's position, so the wheel's own rotation is not compared.
    EXPECT_LT(glm::length(glm::vec3(car->wheel_transform(0)[3] - wheel[3])), 0.01f);
}

TEST_P(PresetTest, IgnoresTheDriveWhileKinematic) {
    car->set_kinematic(true);
    EXPECT_TRUE(car->is_kinematic());
    // Held in place, the car must ignore throttle and steering alike; after it is released the
    // same throttle has to move it again, so the hold leaves nothing stuck.
    const glm::vec3 held = car->position();
    drive({1.0f, 0, 1.0f, false}, 2.0f);
    EXPECT_LT(glm::length(car->position() - held), 0.001f);
    EXPECT_EQ(car->speed_kmh(), 0.0f);
    EXPECT_EQ(car->steer_angle(), 0.0f);

    car->set_kinematic(false);
    EXPECT_FALSE(car->is_kinematic());
    drive({1.0f, 0, 0, false}, 2.0f);
    EXPECT_GT(ahead(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(AllPresets, PresetTest, ::testing::Range(0, kVehiclePresetCount),
                         preset_name);

TEST_F(CarTest, ThrottleAgainstTheTravelBrakesBeforeReversing) {
    make_car(vehicle_preset(1));
    drive({1.0f, 0, 0, false}, 2.5f);
    const float fast = car->speed_kmh();
    ASSERT_GT(fast, 20.0f);
    // Half a second is short enough that the car is still slowing down; the further 3 s give it
    // time to stop and set off backwards.
    drive({-1.0f, 0, 0, false}, 0.5f);
    EXPECT_GT(car->speed_kmh(), 0.0f);  // still rolling forward, slower
    EXPECT_LT(car->speed_kmh(), fast - 5.0f);
    drive({-1.0f, 0, 0, false}, 3.0f);
    EXPECT_LT(car->speed_kmh(), -3.0f);
}

TEST_F(CarTest, BrakeWinsOverThrottleAndHandbrakeStops) {
    make_car(vehicle_preset(0));
    drive({1.0f, 0, 0, false}, 2.0f);
    // Full throttle and full brake together, from a moving start: the car must come to rest as if
    // the throttle were not pressed.
    drive({1.0f, 1.0f, 0, false}, 3.0f);
    EXPECT_NEAR(car->speed_kmh(), 0.0f, 0.5f);
    drive({1.0f, 0, 0, false}, 2.0f);
    drive({0, 0, 0, true}, 4.0f);
    EXPECT_NEAR(car->speed_kmh(), 0.0f, 0.5f);
}

TEST_F(CarTest, SteeringTurnsAtItsSpeedAndNarrowsWithSpeed) {
    VehicleSettings s = vehicle_preset(0);
    make_car(s);
    car->set_input({0, 0, 1.0f, false});
    // Updating without stepping the world turns the steering while the car stays where it is.
    car->update(0.1f);
    EXPECT_NEAR(car->steer_angle(), s.steering_speed * 0.1f, 1e-5f);
    car->update(1.0f);
    EXPECT_NEAR(car->steer_angle(), s.max_steer_angle, 1e-5f);  // full lock at rest

    drive({1.0f, 0, 0, false}, 8.0f);  // near top speed
    const float kmh = car->speed_kmh();
    ASSERT_GT(kmh, 40.0f);
    car->set_input({1.0f, 0, -1.0f, false});
    car->update(2.0f);
    // t runs from 0 at full_lock_speed to 1 at top_speed, and the limit falls in a straight line
    // with it. With a fraction of 0.4, for example, t = 0.5 leaves 1 + 0.5 * (0.4 - 1) = 0.7 of
    // the full angle.
    const float t = (kmh - s.full_lock_speed) / (s.top_speed - s.full_lock_speed);
    const float limit = s.max_steer_angle * (1.0f + t * (s.top_speed_steer_fraction - 1.0f));
    EXPECT_NEAR(car->steer_angle(), -limit, 0.01f);
}

TEST_F(CarTest, TriggerVolumesSeeTheCarButDoNotHoldItUp) {
    make_car(vehicle_preset(3));
    // A parking bay 10 m ahead, 30 cm deep above the ground: below the suspension mounts (so the
    // wheel rays cross its top) but above the bottom of the chassis (26 cm up).
    TriggerSettings bay;
    // Half sizes again: 0.4 about a centre at y = -0.1 spans -0.5 to 0.3, and 3.5 along the
    // heading puts the near edge 6.5 m ahead of the start.
    bay.shape = Shape::box({2.5f, 0.4f, 3.5f});
    bay.position = start + start_forward() * 10.0f + glm::vec3(0, -0.1f, 0);
    bay.rotation = heading;
    bay.user = 77;
    world.add_trigger(bay);

    bool entered = false;
    // Start values beyond any real height, so the first sample replaces both.
    float lowest = 1e9f;
    float highest = -1e9f;
    car->set_input({0.4f, 0, 0, false});
    for (int i = 0; i < 600 && ahead() < 9.0f; ++i) {
        car->update(kFrame);
        world.step(kFrame, kSubstep);
        // Events are looked through after each step, and both ids are compared so that only this
        // car entering this bay counts.
        for (const TriggerEvent& e : world.trigger_events()) {
            if (e.trigger_user == 77 && e.other_user == kCar && e.phase == OverlapPhase::enter) {
                entered = true;
            }
        }
    }
    ASSERT_TRUE(entered);
    drive({0, 1.0f, 0, false}, 3.0f);  // stop with all four wheels over the bay
    ASSERT_GT(ahead(), 9.0f);
    ASSERT_LT(ahead(), 11.0f);
    // One frame at a time, so that a brief bounce is caught too. Wheels resting on the bay's top
    // would lift the car by about 0.3 m, far more than the 1 cm allowed.
    for (int i = 0; i < 60; ++i) {
        drive({}, kFrame);
        lowest = std::min(lowest, car->position().y);
        highest = std::max(highest, car->position().y);
    }
    EXPECT_NEAR(lowest, car->rest_height(), 0.01f);
    EXPECT_NEAR(highest, car->rest_height(), 0.01f);
}

TEST_F(CarTest, WheelsSitAtTheCornersOnTheGround) {
    const VehicleSettings s = vehicle_preset(4);
    make_car(s);
    drive({}, 1.0f);
    const glm::mat4 to_car = glm::inverse(car->transform());
    for (int w = 0; w < VehicleSim::kWheelCount; ++w) {
        const glm::vec3 world_centre(car->wheel_transform(w)[3]);
        EXPECT_NEAR(world_centre.y, s.wheel_radius, 0.005f) << "wheel " << w;
        const glm::vec3 local(to_car * glm::vec4(world_centre, 1.0f));
        // Even wheels are on the left and odd ones on the right; 0 and 1 are in front, towards -Z.
        // Wheel 3, for example, is at half the track width to the right and rear_axle behind.
        EXPECT_NEAR(local.x, (w % 2 == 0 ? -0.5f : 0.5f) * s.track_width, 1e-3f) << "wheel " << w;
        EXPECT_NEAR(local.z, w < 2 ? -s.front_axle : s.rear_axle, 1e-3f) << "wheel " << w;
    }
    // Front wheels turn with the steering; a right turn swings their rolling direction right.
    car->set_input({0, 0, 1.0f, false});
    car->update(1.0f);
    const glm::vec3 rolling = glm::mat3(car->wheel_transform(0)) * glm::vec3(0, 0, -1);
    // More than 0.3 along the start's right means the wheel has turned by over 17 degrees.
    EXPECT_GT(glm::dot(rolling, start_right()), 0.3f);
}

TEST_F(CarTest, PlaceSetsTheCarDownAtRest) {
    make_car(vehicle_preset(2));
    drive({1.0f, 0, 0.3f, false}, 2.0f);
    const glm::quat facing = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
    // The point given is on the ground, and the car comes to rest with its position rest_height
    // above it. Speed and steering must read zero at once, before any step.
    car->place({20, 0, 20}, facing);
    EXPECT_EQ(car->speed_kmh(), 0.0f);
    EXPECT_EQ(car->steer_angle(), 0.0f);
    drive({}, 3.0f);
    EXPECT_LT(glm::length(car->position() - glm::vec3(20, car->rest_height(), 20)), 0.01f);
    EXPECT_GT(std::abs(glm::dot(car->rotation(), facing)), 0.9999f);
}

TEST_F(CarTest, InputIsClampedAndNaNCountsAsZero) {
    make_car(vehicle_preset(0));
    // NaN needs its own handling, because comparisons with it are false and a plain clamp can pass
    // it on. The other two are held to the ends of their ranges, 3 to 1 and -7 to -1.
    car->set_input({std::nanf(""), 3.0f, -7.0f, false});
    EXPECT_EQ(car->input().throttle, 0.0f);
    EXPECT_EQ(car->input().brake, 1.0f);
    EXPECT_EQ(car->input().steer, -1.0f);
    EXPECT_THROW(car->update(-1.0f), std::invalid_argument);
    // Wheels are numbered 0 to 3, so 4 is the first index out of range.
    EXPECT_THROW(car->wheel_transform(4), std::out_of_range);
}

TEST_F(CarTest, RemovingTheCarTakesItsBodyOutOfTheWorld) {
    make_car(vehicle_preset(0));
    // Copied out beforehand, because the car can no longer be asked for it once it is gone.
    const BodyId body = car->body();
    EXPECT_EQ(world.user(body), kCar);
    car = nullptr;
    EXPECT_FALSE(world.contains(body));
    world.step(kFrame, kSubstep);  // nothing left pointing at the car
}

}  // namespace
}  // namespace qv
