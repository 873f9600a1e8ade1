#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/Engine.h"
#include "platform/car/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/vehicle/SteeringRamp.h"
#include "platform/vehicle/VehicleSettings.h"

namespace qv {
namespace {

constexpr float kTick = 1.0f / 60.0f;

// The ramp alone: presses as tick counts, the steer it gives.
TEST(SteeringRampTest, HoldsAndTapsByTicks) {
    struct Case {
        const char* what;
        int right_ticks;  // held right first
        int then;         // then held: -1 left, 0 nothing, 1 right
        int then_ticks;
        float steer;
    };
    const Case cases[] = {
        {"a 100 ms tap", 6, 0, 0, 0.2f},
        {"a quarter second", 15, 0, 0, 0.5f},
        {"half a second reaches full lock", 30, 0, 0, 1.0f},
        {"held on, it stays at full lock", 90, 0, 0, 1.0f},
        {"let go of a tap, it is straight within 50 ms", 6, 0, 3, 0.0f},
        {"let go of full lock, straight in a quarter second", 30, 0, 15, 0.0f},
        {"let go of full lock, halfway back after 1/8 s", 30, 0, 8, 1.0f - 8 * 4 * kTick},
        {"the other way from full lock: back to the centre first, quickly", 30, -1, 15, 0.0f},
        {"and on to the other side at the holding rate", 30, -1, 30, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SteeringRamp ramp;
        for (int t = 0; t < c.right_ticks; ++t) ramp.step(1.0f);
        for (int t = 0; t < c.then_ticks; ++t) ramp.step(float(c.then));
        EXPECT_NEAR(ramp.value(), c.steer, 1e-4f);
    }
}

// The real car on flat ground, steered by the keyboard or the < > buttons.
class SteeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().register_scene("S", [this](SceneBuild& b) {
            Scene& s = b.scene();
            Collider& g = s.create("Ground").add<Collider>();
            g.size = {600, 1, 600};
            g.center = {0, -0.5f, 0};
            car = &s.create("Car").add<CarController>();
            car->settings = vehicle_preset(0);
        });
        engine.scenes().load_now("S");
        ticks(1);
    }
    void TearDown() override {
        CarController::touch_steer_held = 0.0f;
        engine.scenes().unload_all();
    }
    void key(Key k, bool down) { engine.input().held[static_cast<std::size_t>(k)] = down; }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            if (buttons != 0.0f) {
                CarController::touch_steer_held = buttons;
                CarController::touch_frame = engine.clock().frame_count();
            }
            engine.frame(kTick);
        }
    }
    // Holds a steering key (or a < > button) for `n` ticks, then lets go.
    void hold_right(int n, bool by_button) {
        if (by_button) buttons = 1.0f; else key(Key::Right, true);
        ticks(n);
        buttons = 0.0f;
        CarController::touch_steer_held = 0.0f;
        key(Key::Right, false);
    }
    // Drives ahead at about `kmh` with the throttle key, tapped as a player keeps a speed.
    void cruise(float kmh, int n) {
        for (int i = 0; i < n; ++i) {
            key(Key::Up, car->speed_kmh() < kmh);
            ticks(1);
        }
    }
    float yaw_degrees() const {
        const glm::vec3 f = car->object().transform().forward();
        return glm::degrees(std::atan2(-f.x, -f.z));
    }
    float lock() const { return car->settings.max_steer_angle; }

    Engine engine{SettingsStore::in_memory()};
    PhysicsSystem physics{engine};
    CarController* car = nullptr;
    float buttons = 0.0f;
};

TEST_F(SteeringTest, KeysAndButtonsTurnTheWheelsAtASteadyRate) {
    struct Case {
        int ticks;    // held for
        float kmh;    // rolling at about
        float least;  // of full lock the wheels reach, at least
        float most;   // and at most
        const char* what;
    };
    const Case cases[] = {
        {6, 0, 0.18f, 0.21f, "a 100 ms tap at a standstill: a fifth of the lock"},
        {15, 0, 0.48f, 0.51f, "a quarter second: half"},
        {30, 0, 0.97f, 1.0f, "half a second: full lock"},
        {30, 6, 0.97f, 1.0f, "at parking speed the same"},
        {60, 30, 0.6f, 0.85f, "at 30 km/h a full hold gives less lock"},
    };
    for (bool by_button : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (by_button ? ", by the > button" : ", by key"));
            car->object().transform().set_position({0, 0, 250});  // at rest, straight
            ticks(1);
            if (c.kmh > 0) cruise(c.kmh, 12 * 60);
            float most_seen = 0.0f;
            for (int t = 0; t < c.ticks; ++t) {
                if (by_button) buttons = 1.0f; else key(Key::Right, true);
                key(Key::Up, car->speed_kmh() < c.kmh);  // keeping the speed
                ticks(1);
                most_seen = std::max(most_seen, car->steer_angle() / lock());
            }
            buttons = 0.0f;
            key(Key::Right, false);
            key(Key::Up, false);
            EXPECT_GE(most_seen, c.least);
            EXPECT_LE(most_seen, c.most + 1e-3f);
            ticks(20);  // a third of a second after letting go
            EXPECT_NEAR(car->steer_angle(), 0.0f, 1e-4f) << "back to the centre";
        }
    }
}

// The same tap while rolling slowly turns the car by the same small angle every time.
TEST_F(SteeringTest, ATapIsASmallRepeatableTurn) {
    car->object().transform().set_position({0, 0, 250});
    ticks(1);
    cruise(6, 6 * 60);
    float turns[3];
    for (float& turn : turns) {
        const float before = yaw_degrees();
        hold_right(6, false);
        cruise(6, 60);
        turn = before - yaw_degrees();  // positive steer turns right: yaw falls
    }
    EXPECT_GT(turns[0], 0.3f);
    EXPECT_LT(turns[0], 4.0f) << "a tap is a small correction";
    EXPECT_NEAR(turns[1], turns[0], 0.05f);
    EXPECT_NEAR(turns[2], turns[0], 0.05f);
}

}  // namespace
}  // namespace qv
