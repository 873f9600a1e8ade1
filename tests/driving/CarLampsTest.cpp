#include <gtest/gtest.h>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/car/CarController.h"
#include "driving/CarLamps.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The player's car in level 1, driven through real physics: its lenses follow the pedals.
TEST(CarLampsTest, BrakeAndReversingLampsFollowTheDriving) {
    testing::HeadlessGame game;
    game.engine.store().set_int(keys::Level, 1);
    game.engine.scenes().load_now("NewMainScene");
    const auto frames = [&](double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) game.engine.frame(kFrame);
    };
    frames(0.1);
    CarLamps* lamps = nullptr;
    for (Component* c : game.engine.scenes().active().components()) {
        auto* l = dynamic_cast<CarLamps*>(c);
        if (l && l->object().active_in_hierarchy()) lamps = l;
    }
    ASSERT_NE(lamps, nullptr);
    ASSERT_NE(lamps->tail, nullptr);
    ASSERT_NE(lamps->reverse, nullptr);
    CarController& car = *lamps->car;
    const auto braking = [&] { return lamps->tail->material().unlit; };
    const auto reversing = [&] { return lamps->reverse->material().unlit; };

    car.held_input = DriveInput{1.0f, 0.0f, 0.0f};
    frames(1.5);
    ASSERT_GT(car.speed_kmh(), 5.0f);
    EXPECT_FALSE(braking());
    EXPECT_FALSE(reversing());
    EXPECT_FALSE(lamps->head->material().unlit);  // a day level

    car.held_input = DriveInput{-1.0f, 0.0f, 0.0f};  // the pedal against the way it rolls
    frames(0.1);
    EXPECT_TRUE(braking());
    EXPECT_FALSE(reversing());
    frames(4.0);  // stopped, then backing up
    ASSERT_LT(car.speed_kmh(), -1.0f);
    EXPECT_FALSE(braking());
    EXPECT_TRUE(reversing());
    EXPECT_GT(lamps->tail->material().colour.r, 0.0f);

    car.held_input = DriveInput{0.0f, 1.0f, 0.0f};  // the brake pedal
    frames(0.1);
    EXPECT_TRUE(braking());
    EXPECT_GT(lamps->tail->material().colour.r,
              car_lamp_colour(CarLamp::tail, true, false).r);  // brighter than the night glow
}

// The beams light the way at night only: by day they stay off (a light no one sees still costs
// shading), and the reversing beam comes on with the reversing lamps. The lot's street lamps
// are lit at night only.
TEST(CarLampsTest, BeamsAndStreetLampsShineAtNightOnly) {
    for (const int level : {1, 15}) {
        const bool night = level == 15;
        SCOPED_TRACE("level " + std::to_string(level));
        testing::HeadlessGame game;
        game.engine.store().set_int(keys::Level, level);
        game.engine.scenes().load_now("NewMainScene");
        const auto frames = [&](double seconds) {
            for (int i = 0; i < int(seconds * 60); ++i) game.engine.frame(kFrame);
        };
        frames(0.1);
        CarLamps* lamps = nullptr;
        int street_lamps_lit = 0;
        for (Component* c : game.engine.scenes().active().components()) {
            auto* l = dynamic_cast<CarLamps*>(c);
            if (l && l->object().active_in_hierarchy()) lamps = l;
            if (c->object().name() == "StreetLamp" && c->active_and_enabled()) ++street_lamps_lit;
        }
        EXPECT_EQ(street_lamps_lit, night ? 7 : 0);
        ASSERT_NE(lamps, nullptr);
        for (Light* beam : lamps->head_beams) {
            ASSERT_NE(beam, nullptr);
            EXPECT_EQ(beam->kind, Light::Kind::Spot);
            EXPECT_EQ(beam->active_and_enabled(), night);
            // Along the car's forward (-Z), a little down.
            const glm::vec3 f = beam->object().transform().forward() -
                                lamps->object().transform().forward();
            EXPECT_LT(glm::length(f), 0.2f);
        }
        ASSERT_NE(lamps->reverse_beam, nullptr);
        EXPECT_FALSE(lamps->reverse_beam->active_and_enabled());
        lamps->car->held_input = DriveInput{-1.0f, 0.0f, 0.0f};
        frames(1.0);
        ASSERT_LT(lamps->car->speed_kmh(), -1.0f);
        EXPECT_EQ(lamps->reverse_beam->active_and_enabled(), night);
    }
}

// What the state itself says where the physics test does not go: night lamps, the handbrake,
// and a car setting off backwards from standing.
TEST(CarLampsTest, StateTable) {
    const struct {
        const char* what;
        DriveInput in;
        float kmh;
        bool night;
        CarLampState want;
    } cases[] = {
        {"standing, day", {}, 0.0f, false, {false, false, false, false}},
        {"standing, night", {}, 0.0f, true, {true, true, false, false}},
        {"handbrake", {0.0f, 0.0f, 0.0f, true}, 10.0f, false, {false, false, true, false}},
        {"setting off backwards", {-1.0f, 0.0f, 0.0f}, 0.0f, false, {false, false, false, true}},
        {"forward against a backing car",
         {1.0f, 0.0f, 0.0f},
         -5.0f,
         false,
         {false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CarLampState s = car_lamp_state(c.in, c.kmh, c.night);
        EXPECT_EQ(s.head, c.want.head);
        EXPECT_EQ(s.tail, c.want.tail);
        EXPECT_EQ(s.brake, c.want.brake);
        EXPECT_EQ(s.reverse, c.want.reverse);
    }
}

}  // namespace
}  // namespace qv
