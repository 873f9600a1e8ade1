/*
 * Sends JSON "place" commands to the driving console of a headless game and checks which ones are
 * accepted. Each case starts its own game with level 1 loaded and one frame run, and answer()
 * hands a line to the console and parses the reply. After the command, accepted or not, the game
 * must still run frames and report a finite yaw.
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

class DrivingConsoleTest : public ::testing::TestWithParam<PlaceCase> {
protected:
    DrivingConsoleTest() {
        register_driving_console(game.engine, console);
        game.engine.store().set_int(keys::Level, 1);
        game.engine.scenes().load_now("NewMainScene");
        game.engine.frame(Console::kFrameSeconds);
    }
    json answer(const std::string& line) { return json::parse(console.handle_line(line)); }
    qv::testing::HeadlessGame game;
    // Declared after game because it is built from game.engine, and members are initialised in
    // order of declaration.
    Console console{game.engine};
};

TEST_P(DrivingConsoleTest, PlaceRefusesNumbersThatWouldBreakTheCar) {
    const PlaceCase c = GetParam();
    EXPECT_EQ(answer(c.line)["ok"], c.ok) << c.line;
    // Whatever was asked, the game plays on with a finite car.
    const json frames = answer(R"({"cmd":"frames","n":5})");
    EXPECT_TRUE(frames["ok"]) << frames.dump();
    const json car = answer(R"({"cmd":"car"})");
    ASSERT_TRUE(car["ok"]) << car.dump();
    EXPECT_TRUE(std::isfinite(car["yaw"].get<double>())) << car.dump();
}

// 1e308 is a finite double but far above the largest float, about 3.4e38, so narrowing it would
// give infinity. A yaw of 3601 would fit a float and must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrivingConsoleTest,
    ::testing::Values(PlaceCase{R"({"cmd":"place","x":1,"z":2,"yaw":90})", true},
                      PlaceCase{R"({"cmd":"place","x":1,"z":2,"yaw":1e308})", false},
                      PlaceCase{R"({"cmd":"place","x":1,"z":2,"yaw":-1e308})", false},
                      PlaceCase{R"({"cmd":"place","x":1,"z":2,"yaw":3601})", false},
                      PlaceCase{R"({"cmd":"place","x":1e308,"z":2})", false}));

}  // namespace
}  // namespace qv
