/*
 * Drives the game through its console as an outside program would: JSON command lines go in, JSON
 * replies come out, and the checks read only those replies. Each test registers the driving
 * commands, stores a level, loads the driving scene and runs one frame before its first command.
 * After that, game time moves only with the "frames" command, so a reply shows the state after an
 * exact number of steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/app/Console.h"
#include "scenes/DrivingConsole.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

using nlohmann::json;

struct PlaceCase {
    const char* line;
    bool ok;
};

// `game` is declared before `console` because the console is built from its engine and must be
// destroyed first.
class DrivingConsoleTest : public ::testing::TestWithParam<PlaceCase> {
protected:
    DrivingConsoleTest() {
        register_driving_console(game.engine, console);
        // The level goes into the store before the scene loads, so that the scene comes up as that
        // level.
        game.engine.store().set_int(keys::Level, 1);
        game.engine.scenes().load_now("NewMainScene");
        game.engine.frame(Console::kFrameSeconds);
    }
    // A reply that is not JSON makes parse throw, which fails the test.
    json answer(const std::string& line) { return json::parse(console.handle_line(line)); }
    qv::testing::HeadlessGame game;
    Console console{game.engine};
};

TEST_P(DrivingConsoleTest, PlaceRefusesNumbersThatWouldBreakTheCar) {
    const PlaceCase c = GetParam();
    EXPECT_EQ(answer(c.line)["ok"], c.ok) << c.line;
    // Whatever was asked, the game plays on with a finite car.
    const json frames = answer(R"({"cmd":"frames","n":5})");
    EXPECT_TRUE(frames["ok"]) << frames.dump();
    const json car = answer(R"({"cmd":"car"})");
    // Stops here on a refused command, since a reply without a yaw would make the next line throw
    // instead of showing the reply.
    ASSERT_TRUE(car["ok"]) << car.dump();
    // JSON has no NaN or infinity; a null in their place would make get<double> throw, which fails
    // the test as well.
    EXPECT_TRUE(std::isfinite(car["yaw"].get<double>())) << car.dump();
}

// 1e308 is finite as a double but far beyond a float's range of about 3.4e38, so a finiteness test
// on the parsed double alone would let it through. 3601 fits either type and is still to be
// refused, so the yaw has a limit of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrivingConsoleTest,
    ::testing::Values(PlaceCase{R"({"cmd":"place","x":1,"z":2,"yaw":90})", true},
                      PlaceCase{R"({"cmd":"place","x":1,"z":2,"yaw":1e308})", false},
                      PlaceCase{R"({"cmd":"place","x":1,"z":2,"yaw":-1e308})", false},
                      PlaceCase{R"({"cmd":"place","x":1,"z":2,"yaw":3601})", false},
                      PlaceCase{R"({"cmd":"place","x":1e308,"z":2})", false}));

// A session in level 1's bay: the sensors read the wall ahead, and "keys" steers at the keys'
// rate where a plain steer is given at once.
TEST(DrivingConsoleSession, CarReadsItsSensorsAndKeysSteerAtTheirRate) {
    qv::testing::HeadlessGame game;
    Console console{game.engine};
    register_driving_console(game.engine, console);
    game.engine.store().set_int(keys::Level, 1);
    game.engine.scenes().load_now("NewMainScene");
    game.engine.frame(Console::kFrameSeconds);
    auto answer = [&](const std::string& line) { return json::parse(console.handle_line(line)); };

    json car = answer(R"({"cmd":"car"})");
    EXPECT_TRUE(car["sensor_front_m"].is_null()) << car.dump();
    EXPECT_TRUE(car["sensor_rear_m"].is_null()) << car.dump();
    // Pip's front bumper (1.85 m ahead of its middle) 1 m short of the wall's face (z -1.35).
    ASSERT_TRUE(answer(R"({"cmd":"place","x":0,"z":1.5,"yaw":0})")["ok"]);
    answer(R"({"cmd":"frames","n":30})");
    car = answer(R"({"cmd":"car"})");
    ASSERT_TRUE(car["sensor_front_m"].is_number()) << car.dump();
    // At yaw 0 the car faces negative z: its bumper is at 1.5 - 1.85 = -0.35, which leaves 1.0 m
    // to the wall at -1.35. The tolerance covers movement while the car settles.
    EXPECT_NEAR(car["sensor_front_m"].get<double>(), 1.0, 0.1) << car.dump();
    EXPECT_TRUE(car["sensor_rear_m"].is_null()) << car.dump();

    struct Case {
        const char* drive;
        // With keys, 0.2 in 0.1 s means 2 per second, so full lock would take half a second at
        // that rate; without keys the full 1.0 is there at once.
        double steer;  // after 6 frames (100 ms)
    };
    for (const Case c : {Case{R"({"cmd":"drive","steer":1,"keys":true})", 0.2},
                         Case{R"({"cmd":"drive","steer":-1,"keys":true})", -0.2},
                         Case{R"({"cmd":"drive","steer":1})", 1.0}}) {
        SCOPED_TRACE(c.drive);
        // Each case has to begin from a centred wheel, or the second would start at the first
        // one's 0.2 and miss its -0.2.
        answer(R"({"cmd":"drive","release":true})");
        answer(R"({"cmd":"frames","n":30})");  // let go: back to the centre
        ASSERT_TRUE(answer(c.drive)["ok"]);
        answer(R"({"cmd":"frames","n":6})");
        EXPECT_NEAR(answer(R"({"cmd":"car"})")["steer"].get<double>(), c.steer, 1e-4);
    }
}

// A driver outside the game follows the route the console gives: level 3's backs into its bay.
TEST(DrivingConsoleSession, RouteEndsInTheLevelsBay) {
    qv::testing::HeadlessGame game;
    Console console{game.engine};
    register_driving_console(game.engine, console);
    game.engine.store().set_int(keys::Level, 3);
    game.engine.scenes().load_now("NewMainScene");
    game.engine.frame(Console::kFrameSeconds);

    const json route = json::parse(console.handle_line(R"({"cmd":"route"})"));
    ASSERT_TRUE(route["ok"]) << route.dump();
    EXPECT_EQ(route["level"], 3);
    const json& points = route["waypoints"];
    // Guards front() and back() below, which are undefined on an empty array.
    ASSERT_GT(points.size(), 2u) << route.dump();
    EXPECT_FALSE(points.front()["reverse"].get<bool>());
    EXPECT_TRUE(points.back()["reverse"].get<bool>());
    const json& goal = route["goal"];
    EXPECT_EQ(goal["kind"], "bay");
    // The last waypoint may lie up to 0.5 from the goal on each axis; the heading there is not
    // compared.
    EXPECT_NEAR(points.back()["x"].get<double>(), goal["x"].get<double>(), 0.5) << route.dump();
    EXPECT_NEAR(points.back()["z"].get<double>(), goal["z"].get<double>(), 0.5) << route.dump();
}

}  // namespace
}  // namespace qv
