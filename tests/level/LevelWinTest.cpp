#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "level/Autopilot.h"
#include "level/LevelCatalogue.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/car/CarController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "scenes/GameScenes.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMostSeconds = 60.0;  // game time allowed for one level
constexpr int kCashBefore = 50;        // the player's cash at the start of a run

// One run of a shipped level by the autopilot with one car, and what the level's own objects must
// have done on the way (they sit along the route so that play sets them off).
struct WinCase {
    int level;
    int car;
    int reward;  // cash the level pays
    const char* why;
    std::vector<std::string> shown = {};  // objects the level's objects switch on
    const char* logged = "";              // a line its objects write, `times` times
    int times = 0;
    bool held = false;      // a stop line holds the car still for a while
    const char* gone = "";  // an object that removes itself on the way
};

const WinCase kCases[] = {
    {.level = 1, .car = 0, .reward = 100, .why = "straight into the first bay"},
    {.level = 2,
     .car = 0,
     .reward = 200,
     .why = "a right turn into a bay between parked cars",
     .shown = {"lights", "Reverse"}},  // the lamps before the bay and the hint at the corner
    {.level = 3,
     .car = 0,
     .reward = 300,
     .why = "gate, stop line, and backing into a walled bay",
     .logged = "trigger",
     .times = 1,
     .held = true},  // the barrier lifts once
    {.level = 4, .car = 0, .reward = 400, .why = "a lane of cones and a left turn into a bay"},
    {.level = 5,
     .car = 0,
     .reward = 500,
     .why = "right round the end of a wall into the bay behind it"},
    {.level = 6, .car = 0, .reward = 600, .why = "a jogging lane of cones that narrows to the bay"},
    {.level = 7,
     .car = 0,
     .reward = 700,
     .why = "the barrier gate and a U-turn round an island wall",
     .logged = "trigger",
     .times = 1},  // the barrier lifts once
    {.level = 8,
     .car = 0,
     .reward = 800,
     .why = "the pedestrian crossing, then backing into a bay on the right"},
    {.level = 9,
     .car = 0,
     .reward = 900,
     .why = "backing along an S into a long gap between parked cars"},
    {.level = 10,
     .car = 0,
     .reward = 1000,
     .why = "three checkpoints in turn, the finish line and a bay",
     .logged = "Activate",
     .times = 3},  // each checkpoint passed once, in order
    {.level = 11,
     .car = 0,
     .reward = 1100,
     .why = "the checkpoint chain among the building's pillars to the goal volume",
     .logged = "Activate",
     .times = 3},  // each checkpoint passed once, in order
    {.level = 12,
     .car = 0,
     .reward = 1200,
     .why = "the pedestrian crossing, an S-bend and the narrow bay",
     .gone = "WalkingStop"},  // the pedestrian reached the far kerb
    {.level = 13,
     .car = 0,
     .reward = 1300,
     .why = "up the east ramp onto the first deck, into a bay between parked cars",
     .shown = {"Token1flor", "Token1floor", "Token2floor"}},  // the way marks up and on the deck
    {.level = 14,
     .car = 0,
     .reward = 1400,
     .why = "a barrier gate, a stop line, then backing into a bay under the deck",
     .shown = {"barrier2"},
     .held = true,
     .gone = "barrier1"},
    {.level = 15,
     .car = 0,
     .reward = 1500,
     .why = "at night, lamps along a lane of cones, an S-bend and a bay under a lamp",
     .shown = {"lights", "Token6floor", "Token61floor"}},
    {.level = 16,
     .car = 0,
     .reward = 600,
     .why = "parallel parking into a gap at the kerb in one reversing S"},
    {.level = 17,
     .car = 0,
     .reward = 700,
     .why = "the long west ramp to the second deck and a bay between parked cars",
     .shown = {"Token1floor", "Token2floor"}},
    {.level = 18,
     .car = 0,
     .reward = 800,
     .why = "a checkpoint chain round the pillars of the first deck, the finish line and a bay",
     .shown = {"Token1floor", "Token2floor"},
     .logged = "Activate",
     .times = 3},  // each checkpoint passed once, in order
    {.level = 19,
     .car = 0,
     .reward = 900,
     .why = "a stop line while a pedestrian crosses, then backing into a bay",
     .shown = {"Token1", "Token2"},
     .held = true},
    {.level = 20,
     .car = 0,
     .reward = 1000,
     .why = "a bay 2.4 m wide between parked cars",
     .shown = {"Token1floor"}},
    {.level = 21,
     .car = 0,
     .reward = 1100,
     .why = "backing into a bay on the second deck"},
    {.level = 22,
     .car = 0,
     .reward = 1200,
     .why = "four checkpoints from the lot up through the building to a goal that holds the car",
     .shown = {"Token1floor", "Token2floor"},
     .logged = "Activate",
     .times = 4,
     .held = true},
    {.level = 23,
     .car = 0,
     .reward = 1300,
     .why = "a barrier at the ramp's foot, a stop line at its top, a 2.4 m bay on the deck",
     .logged = "trigger",
     .times = 1,
     .held = true},
    {.level = 24,
     .car = 0,
     .reward = 1400,
     .why = "two pedestrians crossing, then parallel parking into a short gap",
     .gone = "WalkingStop"},  // both reached the far kerb
    {.level = 25,
     .car = 0,
     .reward = 1500,
     .why = "at night up to the second deck and backing into a 2.4 m bay under a lamp",
     .shown = {"lights"}},
    {.level = 1,
     .car = 4,
     .reward = 100,
     .why = "the van: heaviest, slowest to speed up and to steer"},
    {.level = 3,
     .car = 4,
     .reward = 300,
     .why = "the van backing in: long, and slow to answer the wheel"},
    {.level = 1, .car = 2, .reward = 100, .why = "the coupe: strong rear-wheel drive, twitchy"},
    {.level = 3, .car = 2, .reward = 300, .why = "the coupe backing in"},
    {.level = 12,
     .car = 3,
     .reward = 1200,
     .why = "the pickup, widest and longest, in the narrow bay"},
    {.level = 7, .car = 4, .reward = 700, .why = "the van's U-turn round the island wall"},
    {.level = 9,
     .car = 3,
     .reward = 900,
     .why = "the pickup, longest of all, backing into the kerbside gap"},
    {.level = 12,
     .car = 5,
     .reward = 1200,
     .why = "the micro car, so short it barely covers the four sensors"},
};

void PrintTo(const WinCase& c, std::ostream* os) {
    *os << "level " << c.level << ", car " << c.car << " (" << c.why << ")";
}

// The whole game, headless, as the launcher builds it.
class LevelWinTest : public ::testing::TestWithParam<WinCase> {
protected:
    GameObject* find(const std::string& name) { return engine.scenes().find(name, true); }
    std::string text(const std::string& name) {
        GameObject* o = find(name);
        Text* t = o ? o->get<Text>() : nullptr;
        return t ? t->text : "(no text " + name + ")";
    }
    bool won() {
        GameObject* panel = find("LevelCompletePanel");
        return panel && panel->active_self();
    }

    testing::HeadlessGame game;
    Engine& engine = game.engine;
};

TEST_P(LevelWinTest, TheAutopilotWinsWithoutAHitAndThePrizeIsPaidOnce) {
    const WinCase& c = GetParam();
    engine.store().set_int(keys::Score, kCashBefore);
    engine.store().set_int(keys::Level, c.level);
    engine.store().set_int(keys::Car, c.car);
    ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
    engine.frame(kFrame);
    engine.frame(kFrame);

    const LevelData* level = LevelCatalogue::instance().level(c.level);
    ASSERT_NE(level, nullptr) << LevelCatalogue::instance().problem(c.level);
    GameObject* car = engine.scenes().find_with_tag("Player");
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->name(), "Cars[" + std::to_string(c.car) + "]");
    Autopilot& pilot = car->add<Autopilot>();
    pilot.route = level->route;
    auto count = [&](const std::string& name) {
        const auto& objects = engine.scenes().active().objects();
        return std::count_if(objects.begin(), objects.end(),
                             [&](const auto& o) { return o->name() == name; });
    };
    const auto gone_before = *c.gone ? count(c.gone) : 0;

    bool held = false;
    for (double t = 0; t < kMostSeconds && !won(); t += kFrame) {
        engine.frame(kFrame);
        held = held || car->get<CarController>()->is_kinematic();
    }
    ASSERT_TRUE(won()) << c.why << ": not won after " << kMostSeconds << " s; the car stands at "
                       << car->transform().position().x << ", " << car->transform().position().z
                       << " with " << pilot.next_waypoint() << " of " << level->route.size()
                       << " waypoints passed";
    EXPECT_EQ(text("hitText"), "0 / 3") << c.why;
    EXPECT_EQ(engine.store().get_int(keys::Score), kCashBefore + c.reward) << c.why;
    EXPECT_EQ(engine.store().get_int(keys::level_done(c.level)), 1) << c.why;

    // In a bay the car stands still at the end of the route, parked: near the middle and lined
    // up with it (either way round). A goal volume wins as the car drives in.
    if (level->goal == LevelData::Goal::Bay) {
        EXPECT_TRUE(pilot.finished()) << c.why;
        EXPECT_LT(std::abs(car->get<CarController>()->speed_kmh()), 0.5f) << c.why;
        const glm::vec3 p = car->transform().position();
        EXPECT_LT(glm::length(glm::vec2(p.x - level->goal_at.x, p.z - level->goal_at.z)), 0.3f)
            << c.why;
        const glm::vec3 f = car->transform().forward();
        const float yaw = glm::degrees(std::atan2(-f.x, -f.z));
        const float off = std::remainder(yaw - level->goal_at.yaw, 180.0f);
        EXPECT_LT(std::abs(off), 4.0f) << c.why << ": heading " << yaw;
    }

    // Several levels have objects of the same name; one of them must have been shown.
    for (const std::string& name : c.shown) {
        const auto& objects = engine.scenes().active().objects();
        const bool shown = std::any_of(objects.begin(), objects.end(), [&](const auto& o) {
            return o->name() == name && o->active_self();
        });
        EXPECT_TRUE(shown) << c.why << ": " << name << " was not shown";
    }
    if (*c.logged) {
        EXPECT_EQ(engine.log().count(c.logged), std::size_t(c.times)) << c.why;
    }
    // The win is asked for again while the indicator runs out; it pays only once.
    // A goal volume wins as the car drives in; a hold at its far side may come just after.
    for (int k = 0; k < 6 * 60; ++k) {
        engine.frame(kFrame);
        held = held || car->get<CarController>()->is_kinematic();
    }
    EXPECT_EQ(engine.store().get_int(keys::Score), kCashBefore + c.reward) << c.why;
    if (c.held) {
        EXPECT_TRUE(held) << c.why << ": the stop line never held the car";
    }
    if (*c.gone) {
        EXPECT_LT(count(c.gone), gone_before) << c.why << ": " << c.gone << " is still there";
    }
    EXPECT_EQ(text("hitText"), "0 / 3") << c.why;
}

// Every level with every car: the rows above, and for each level the run of its first row with
// each car the table does not name.
std::vector<WinCase> every_car() {
    std::vector<WinCase> all(std::begin(kCases), std::end(kCases));
    for (const WinCase& c : kCases) {
        if (c.car != 0) continue;
        for (int car = 1; car < 7; ++car) {
            const bool named = std::any_of(std::begin(kCases), std::end(kCases), [&](const WinCase& o) {
                return o.level == c.level && o.car == car;
            });
            if (named) continue;
            WinCase more = c;
            more.car = car;
            all.push_back(more);
        }
    }
    return all;
}

// No level ships that the table does not win.
TEST(LevelWinTable, HasARowForEveryShippedLevel) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QV_ASSET_DIR) / "levels")) {
        int number = 0;
        if (std::sscanf(entry.path().filename().string().c_str(), "level%d.toml", &number) != 1)
            continue;
        EXPECT_TRUE(
            std::any_of(std::begin(kCases), std::end(kCases),
                        [number](const WinCase& c) { return c.level == number && c.car == 0; }))
            << entry.path().filename() << " ships without a winning run in this table";
    }
}

std::string case_name(const ::testing::TestParamInfo<WinCase>& info) {
    return "Level" + std::to_string(info.param.level) + "Car" + std::to_string(info.param.car);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelWinTest, ::testing::ValuesIn(every_car()), case_name);

}  // namespace
}  // namespace qv
