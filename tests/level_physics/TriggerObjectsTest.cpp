/*
 * Drives a simulated car into trigger volumes and checks what they do to it: a hold that ends, a
 * hold that stays, and passes that are only recorded. build() must come first in a test, since it
 * loads the scene and sets the car pointer that z() and the throttle lines use. Time moves only
 * through seconds(). Sensor and hit results are kept in statics, which outlast the scene.
 */
#include <gtest/gtest.h>

#include "level/Gamemanager.h"
#include "level_objects/CarStopper.h"
#include "level_objects/CarStopper1.h"
#include "level_objects/LevelFailed.h"
#include "level_objects/ParkingSensors.h"
#include "platform/app/Engine.h"
#include "platform/car/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/vehicle/VehicleSettings.h"

namespace qv {
namespace {

// Real car physics on flat ground, with trigger volumes placed along the car's way north.
class TriggerObjectsTest : public ::testing::Test {
protected:
    // The callback is copied into the scene builder and runs after the ground and the car exist.
    void build(std::function<void(Scene&)> extra) {
        engine.scenes().register_scene("S", [extra](SceneBuild& b) {
            Scene& s = b.scene();
            GameObject& ground = s.create("Ground");
            Collider& g = ground.add<Collider>();
            g.size = {200, 1, 200};
            g.center = {0, -0.5f, 0};
            GameObject& car = s.create("Car");
            car.tag = "Player";
            car.add<CarController>().settings = vehicle_preset(0);
            extra(s);
        });
        engine.scenes().load_now("S");
        car = engine.scenes().find_first<CarController>();
    }
    // The default box is 2 high and centred at 1, so it spans y 0 to 2; the 1 high sensor boxes
    // span 0.5 to 1.5.
    GameObject& volume(Scene& s, const char* name, float z, glm::vec3 size = {4, 2, 1}) {
        GameObject& v = s.create(name);
        v.transform().local_position = {0, 0, z};
        Collider& c = v.add<Collider>();
        c.is_trigger = true;
        c.size = size;
        c.center = {0, 1, 0};
        return v;
    }
    void seconds(double s) {
        // Adding 0.5 rounds to whole frames: 1.9 s gives 114 and 1.0 / 60 gives one.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.frame(1.0 / 60.0);
    }
    float z() const { return car->object().transform().position().z; }

    Engine engine{SettingsStore::in_memory()};
    // Declared after the engine it is built on, so it is also destroyed before it.
    PhysicsSystem physics{engine};
    CarController* car = nullptr;
};

TEST_F(TriggerObjectsTest, CarStopper1HoldsForTwoSecondsOfUnpausedPlayThenLetsGo) {
    build([this](Scene& s) { volume(s, "Stop", -8.0f).add<CarStopper1>(); });
    car->held_input = DriveInput{0.6f, 0, 0, false};
    // One frame at a time, for 10 s at most, so the pause below starts on the very frame the hold
    // is seen.
    for (int f = 0; f < 600 && !car->is_kinematic(); ++f) seconds(1.0 / 60);
    ASSERT_TRUE(car->is_kinematic());
    const float held_at = z();
    engine.clock().set_time_scale(0.0f);  // paused right after the entry
    seconds(5);
    engine.clock().set_time_scale(1.0f);
    // 1.9 s and then 0.2 s bracket the two-second release.
    seconds(1.9);
    EXPECT_TRUE(car->is_kinematic());
    EXPECT_NEAR(z(), held_at, 0.01f);  // held in place despite the throttle
    seconds(0.2);
    EXPECT_FALSE(car->is_kinematic());
    seconds(2);
    EXPECT_LT(z(), held_at - 1.0f);  // driving on; the spent volume does not stop it again
    EXPECT_FALSE(car->is_kinematic());
}

TEST_F(TriggerObjectsTest, CarStopperHoldsForGood) {
    build([this](Scene& s) { volume(s, "Stop", -6.0f).add<CarStopper>(); });
    car->held_input = DriveInput{0.6f, 0, 0, false};
    seconds(8);
    EXPECT_TRUE(car->is_kinematic());
    const float held_at = z();
    seconds(5);
    EXPECT_NEAR(z(), held_at, 0.01f);
    EXPECT_TRUE(engine.log().contains("car"));
}

TEST_F(TriggerObjectsTest, DrivingThroughSensorsAndHitVolumesRaisesTheBoard) {
    Gamemanager::counter = 0;
    P1::parking1 = P2::parking2 = false;
    build([this](Scene& s) {
        volume(s, "P1", -5.0f, {0.3f, 1, 0.3f}).add<P1>();
        volume(s, "P2", -9.0f, {0.3f, 1, 0.3f}).add<P2>();
        volume(s, "Hit", -14.0f).add<LevelFailed>();
        GameObject& hidden = volume(s, "HiddenHit", -18.0f);
        hidden.add<LevelFailed>();
        hidden.set_active(false);  // hidden volumes see nothing
    });
    car->held_input = DriveInput{0.6f, 0, 0, false};
    seconds(7);
    // Past the hidden volume at -18 as well, so a count of 1 shows that it added nothing.
    ASSERT_LT(z(), -20.0f);
    EXPECT_TRUE(P1::parking1);
    EXPECT_TRUE(P2::parking2);  // still true after the car has left the sensor
    EXPECT_EQ(Gamemanager::counter, 1);
    EXPECT_EQ(Gamemanager::Levelfail, 1);
    Gamemanager::counter = 0;
    Gamemanager::Levelfail = 0;
    Gamemanager::hitTextChange = false;
}

}  // namespace
}  // namespace qv
