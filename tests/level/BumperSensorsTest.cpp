#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "level/BumperSensors.h"
#include "level/Gamemanager.h"
#include "level/SensorReadout.h"
#include "platform/audio/AudioSource.h"
#include "platform/car/CarController.h"
#include "platform/scene/GameObject.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(BumperSensorsTest, BeepsFasterNearerAndTheReadoutLightsMoreBars) {
    struct Case {
        std::optional<float> metres;
        std::optional<double> interval;  // s between beeps; 0: steady
        int bars;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0},  // nothing within 2 m
        {1.9f, std::nullopt, 1},          // read, shown, not beeped
        {1.5f, 1.0, 1},                   // the slowest beep
        {0.9f, 0.12 + 0.5 * 0.88, 2},     // halfway in, halfway to the fastest
        {0.5f, 0.12 + 0.2 / 1.2 * 0.88, 3},
        {0.3f, 0.12, 3},                  // the fastest beep
        {0.29f, 0.0, 4},                  // then a steady tone, and the red bar
        {0.0f, 0.0, 4},                   // touching
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres ? std::to_string(*c.metres) + " m" : "nothing");
        const std::optional<double> got = BumperSensors::beep_interval(c.metres);
        ASSERT_EQ(got.has_value(), c.interval.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.interval, 1e-6);
        }
        EXPECT_EQ(SensorReadout::lit(c.metres), c.bars);
    }
}

// Level 1's bay, in the whole game: the wall at its far end is read ahead; the parked cars on
// either side and the bay's own sensors are not in the way of the rays or do not count.
class LevelOneBayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.store().set_int(keys::Level, 1);
        engine.store().set_int(keys::Car, 0);
        ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
        frames(2);
        GameObject* o = engine.scenes().find_with_tag("Player");
        ASSERT_TRUE(o);
        car = o->get<CarController>();
        sensors = o->get<BumperSensors>();
        ASSERT_TRUE(car && sensors && sensors->beeper);
        readout = engine.scenes().find_first<SensorReadout>();
        ASSERT_TRUE(readout);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Puts the car in the bay facing the wall, `metres` from its front bumper to the wall.
    void stand(float metres) {
        const float wall_face = -1.5f + 0.15f;
        const float z = wall_face + car->settings.chassis_half_extents.z + metres;
        car->object().transform().set_position({0, 0, z});
        car->object().transform().set_euler_angles({0, 0, 0});
        frames(30);
    }

    testing::HeadlessGame game;
    Engine& engine = game.engine;
    CarController* car = nullptr;
    BumperSensors* sensors = nullptr;
    SensorReadout* readout = nullptr;
};

TEST_F(LevelOneBayTest, TheWallAheadIsReadAndBeepedAt) {
    struct Case {
        float metres;  // from the bumper to the wall
        bool read;
        int beeps;  // in 3 s
        bool steady;
    };
    const Case cases[] = {
        {2.5f, false, 0, false},  // out of range
        {1.8f, true, 0, false},   // read, quiet
        {1.0f, true, 5, false},   // a beep every 0.63 s
        {0.5f, true, 12, false},  // every 0.27 s
        {0.2f, true, 0, true},    // the steady tone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.metres) + " m");
        stand(c.metres);
        const std::uint64_t before = sensors->beeper->one_shot_count();
        frames(180);
        if (c.read) {
            ASSERT_TRUE(sensors->front_m().has_value());
            EXPECT_NEAR(*sensors->front_m(), c.metres, 0.03f);
        } else {
            EXPECT_FALSE(sensors->front_m().has_value());
        }
        EXPECT_FALSE(sensors->rear_m().has_value()) << "the lane behind is open";
        EXPECT_EQ(readout->front_m, sensors->front_m());
        EXPECT_NEAR(double(sensors->beeper->one_shot_count() - before), c.beeps, 1.0);
        EXPECT_EQ(sensors->beeper->is_playing(), c.steady);
    }
    // Paused, and once the run is over, the sensors are quiet.
    Gamemanager* gm = engine.scenes().find_first<Gamemanager>();
    gm->Pause();
    frames(2);
    EXPECT_FALSE(sensors->beeper->is_playing());
    gm->Resume();
    frames(2);
    EXPECT_TRUE(sensors->beeper->is_playing());
    Gamemanager::LevelComplete = 1;
    frames(2);
    EXPECT_FALSE(sensors->beeper->is_playing());
    EXPECT_TRUE(sensors->front_m().has_value()) << "still read";
}

}  // namespace
}  // namespace qv
