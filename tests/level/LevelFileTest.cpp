/*
 * Checks level files from text to screen. Small TOML texts go through parse_level, which returns
 * either a LevelData or a LevelError, and broken ones must name the place and the reason. The
 * shipped files are then loaded from the asset folder and their routes compared with their goals.
 * The last tests run the driving scene headless to see what the notice tells the player.
 * LevelCatalogue::instance() is shared by the whole process, so a test that changes an entry has
 * to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <variant>

#include <glm/glm.hpp>

#include "level/LevelCatalogue.h"
#include "level/LevelFile.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "scenes/GameScenes.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

// The smallest level that loads: lines 1..11. Broken cases change or add lines to it.
const char* const kHead = R"(name = "Test"
[start]
x = 0.0
z = 0.0
[goal]
kind = "bay"
x = 0.0
z = -10.0
)";
const char* const kRoute = R"([[route]]
x = 0.0
z = -10.0
)";

// A broken file and what its message must hold: where ("file:line:") and the key with the reason.
struct BrokenCase {
    const char* why;
    std::string toml;
    const char* where;
    const char* says;
};

const BrokenCase kBroken[] = {
    {"a typo in a key is refused, not ignored", std::string(kHead) + "colour = 3\n" + kRoute,
     "level07.toml:9:",
     "goal.colour: unknown key (expected one of: kind, x, z, yaw, y, width, length)"},
    {"a number given as text", std::string(kHead) + kRoute + "[[route]]\nx = \"ten\"\nz = 1.0\n",
     "level07.toml:13:", "route[1].x: must be a number"},
    {"a bay narrower than any car", std::string(kHead) + "width = 1.5\n" + kRoute,
     "level07.toml:9:", "goal.width: must be between 2.4 and 8, not 1.5"},
    {"a position off the lot",
     std::string(kHead) + kRoute + "[[obstacles]]\nkind = \"cone\"\nx = 900\nz = 0\n",
     "level07.toml:14:", "obstacles[0].x: must be between -500 and 500, not 900"},
    {"an obstacle kind that does not exist",
     std::string(kHead) + kRoute + "[[obstacles]]\nkind = \"conee\"\nx = 1\nz = 1\n",
     "level07.toml:13:",
     "obstacles[0].kind: unknown kind \"conee\" (cone, wall, pillar, parked_car, kerb)"},
    {"a parked car's look out of range",
     std::string(kHead) + kRoute + "[[obstacles]]\nkind = \"parked_car\"\nx = 1\nz = 1\ncar = 7\n",
     "level07.toml:16:", "obstacles[0].car: must be between 0 and 6"},
    {"a level object the game does not have",
     std::string(kHead) + kRoute + "[[objects]]\ncomponent = \"Teleporter\"\nx = 1\nz = 1\n",
     "level07.toml:13:", "objects[0].component: unknown level object \"Teleporter\""},
    {"a hint zone without its hint",
     std::string(kHead) + kRoute + "[[objects]]\ncomponent = \"Reversetext\"\nx = 1\nz = 1\n",
     "level07.toml:12:", "objects[0].text: missing"},
    {"a pedestrian with nowhere to walk",
     std::string(kHead) + kRoute +
         "[[objects]]\ncomponent = \"AtrbiWalk\"\nx = 1\nz = 1\nto_z = 4\n",
     "level07.toml:12:", "objects[0].to_x: missing"},
    {"a key of another level object",
     std::string(kHead) + kRoute +
         "[[objects]]\ncomponent = \"CameraChangeCheck\"\nx = 1\nz = 1\ntext = \"Hi\"\n",
     "level07.toml:16:",
     "objects[0].text: unknown key (expected one of: component, x, z, yaw, y, width, length)"},
    {"a reveal trigger without the place of what it shows",
     std::string(kHead) + kRoute +
         "[[objects]]\ncomponent = \"FirstFloor\"\nx = 1\nz = 1\na_x = 4\n",
     "level07.toml:12:", "objects[0].a_z: missing"},
    {"a deck higher than the car park",
     std::string(kHead) + kRoute + "[[obstacles]]\nkind = \"cone\"\nx = 1\nz = 1\ny = 40\n",
     "level07.toml:16:", "obstacles[0].y: must be between 0 and 20, not 40"},
    {"reverse must be true or false",
     std::string(kHead) + "[[route]]\nx = 0.0\nz = -10.0\nreverse = \"yes\"\n",
     "level07.toml:12:", "route[0].reverse: must be true or false"},
    {"a goal that is neither a bay nor a trigger",
     "name = \"T\"\n[start]\nx = 0\nz = 0\n[goal]\nkind = \"garage\"\nx = 0\nz = 0\n" +
         std::string(kRoute),
     "level07.toml:6:", "goal.kind: unknown goal \"garage\" (bay, trigger)"},
    {"the start without its z",
     "name = \"T\"\n[start]\nx = 0\n[goal]\nkind = \"bay\"\nx = 0\nz = 0\n" + std::string(kRoute),
     "level07.toml:2:", "start.z: missing"},
    {"no route for the autopilot", kHead,
     "level07.toml:", "route: missing: every level needs its solution route"},
    {"a TOML syntax error", std::string(kHead) + kRoute + "[[route]]\nx = = 2\n",
     "level07.toml:13:", ""},
};

// GoogleTest finds this by argument-dependent lookup and prints the reason as the parameter;
// without it a failing case would be shown as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.why;
}

class BrokenLevelFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLevelFile, IsRefusedNamingFileLineAndKey) {
    const BrokenCase& c = GetParam();
    const LevelResult r = parse_level(c.toml, "level07.toml", 7);
    const LevelError* e = std::get_if<LevelError>(&r);
    // Must stop the test here, because e is dereferenced on the next line.
    ASSERT_NE(e, nullptr) << c.why << ": accepted";
    const std::string text = e->text();
    // The place has to open the message, hence the prefix match; the reason may stand anywhere in
    // it.
    EXPECT_EQ(text.rfind(c.where, 0), 0u) << c.why << ": " << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.why << ": " << text;
    // A line is required even of the missing route, whose expected place names only the file.
    EXPECT_GT(e->line, 0) << c.why << ": " << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenLevelFile, ::testing::ValuesIn(kBroken));

TEST(LevelFile, TheSmallestLevelLoadsWithItsDefaults) {
    const LevelResult r = parse_level(std::string(kHead) + kRoute, "level07.toml", 7);
    const LevelData* d = std::get_if<LevelData>(&r);
    // The message is built only when the assertion fails. That matters because
    // std::get<LevelError> throws when the result holds a level.
    ASSERT_NE(d, nullptr) << std::get<LevelError>(r).text();
    EXPECT_EQ(d->goal, LevelData::Goal::Bay);
    EXPECT_FLOAT_EQ(d->bay_width, 2.9f);
    EXPECT_FLOAT_EQ(d->bay_length, 5.6f);
    // The size is asserted first, since the next line reads the first route point.
    ASSERT_EQ(d->route.size(), 1u);
    EXPECT_FALSE(d->route[0].reverse);
}

// The limits themselves are allowed, as the messages say ("between 2.4 and 8").
TEST(LevelFile, ValuesAtTheLimitsLoad) {
    // 2.4 is the lower limit of the width, so a check that excluded its bounds would refuse this
    // file.
    const LevelResult r = parse_level(std::string(kHead) + "width = 2.4\nlength = 12.0\n" + kRoute,
                                      "level07.toml", 7);
    const LevelData* d = std::get_if<LevelData>(&r);
    ASSERT_NE(d, nullptr) << std::get<LevelError>(r).text();
    EXPECT_FLOAT_EQ(d->bay_width, 2.4f);
}

// Every level file shipped loads, and its route ends in its goal.
TEST(LevelFile, EveryShippedLevelLoadsAndItsRouteEndsInTheGoal) {
    // Counts the .toml files actually checked, for the lower bound after the loop.
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QV_ASSET_DIR) / "levels")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".toml") continue;
        ++files;
        int number = 0;
        // sscanf returns 1 as soon as the number is read, whatever follows it. The comparison with
        // level_file_path(number) below is what pins the rest of the name, including the leading
        // zero.
        ASSERT_EQ(std::sscanf(name.c_str(), "level%d.toml", &number), 1)
            << name << " is not named levelNN.toml";
        ASSERT_EQ(entry.path(), level_file_path(number)) << name;
        const LevelResult r = load_level(entry.path(), number);
        const LevelData* d = std::get_if<LevelData>(&r);
        ASSERT_NE(d, nullptr) << std::get<LevelError>(r).text();
        EXPECT_FALSE(d->name.empty()) << name;
        EXPECT_FALSE(d->goal_text.empty()) << name << " does not say what the level wants";
        // The last waypoint in the goal's frame: inside the bay's middle, or inside the volume.
        const RoutePoint& end = d->route.back();
        // Turns the offset from goal to last waypoint into the goal's own axes. With a yaw of 90
        // degrees and an offset of dx = 2, dz = 0, across is 0 and along is 2: the route ends 2
        // past the centre lengthwise, not beside it.
        const float a = glm::radians(d->goal_at.yaw);
        const float dx = end.x - d->goal_at.x, dz = end.z - d->goal_at.z;
        const float across = dx * std::cos(a) - dz * std::sin(a);
        const float along = dx * std::sin(a) + dz * std::cos(a);
        // A bay allows 0.3 either way whatever its size, because the car has to end up centred; a
        // trigger allows half its width and half its length, which is anywhere inside it.
        const float slack_x = d->goal == LevelData::Goal::Bay ? 0.3f : d->bay_width / 2;
        const float slack_z = d->goal == LevelData::Goal::Bay ? 0.3f : d->bay_length / 2;
        EXPECT_LT(std::abs(across), slack_x) << name << ": the route ends beside the goal";
        EXPECT_LT(std::abs(along), slack_z) << name << ": the route ends short of or past the goal";
    }
    // Without a lower bound, a folder holding no level files would pass, as the loop would check
    // nothing.
    EXPECT_GE(files, 5);
}

// The driving scene with a level that has no file: the notice says so instead of the level.
class LevelNoticeTest : public ::testing::TestWithParam<std::pair<int, const char*>> {
protected:
    testing::HeadlessGame game;
    Engine& engine = game.engine;
};

TEST_P(LevelNoticeTest, ShowsWhyALevelCannotBePlayed) {
    const auto [level, message] = GetParam();
    engine.store().set_int(keys::Level, level);
    ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(LevelCatalogue::instance().problem(level), message);
    GameObject* notice = engine.scenes().find("LevelNotice", true);
    ASSERT_NE(notice, nullptr);
    // The expected message decides both checks: the notice is visible exactly when the message has
    // at least one character.
    EXPECT_EQ(notice->active_self(), *message != '\0') << "level " << level;
    GameObject* why = engine.scenes().find("NoticeText", true);
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(why->get<Text>()->text, message);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelNoticeTest,
                         ::testing::Values(std::make_pair(1, "")));  // fine

// Every level has its file now; one the catalogue holds no file for, or one whose file was
// refused, says so on the notice instead of being played.
TEST(LevelNotice, ALevelWithoutAFileIsNotBuiltYet) {
    // A local catalogue that nothing was put into, so the shared instance and its loaded levels
    // stay out of this test.
    LevelCatalogue fresh;
    EXPECT_EQ(fresh.problem(25), "Level 25 is not built yet.");
}

// Uses the parameterized fixture only for its headless game. A TEST_F has no parameter, so
// GetParam() must not be called in here.
TEST_F(LevelNoticeTest, ARefusedLevelShowsWhy) {
    engine.store().set_int(keys::Level, 25);
    ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
    const LevelError refused{"level25.toml", 3, 1, "goal.kind", "missing"};
    // Put in after the load and before the frame, which is the frame in which the notice picks it
    // up.
    LevelCatalogue::instance().put(25, refused);  // as the build step records a refused file
    engine.frame(1.0 / 60.0);
    GameObject* notice = engine.scenes().find("LevelNotice", true);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->active_self());
    // Compared with the error's own text(), so the test holds when the wording of messages
    // changes.
    EXPECT_EQ(engine.scenes().find("NoticeText", true)->get<Text>()->text, refused.text());
    // Loads the real file back into the shared catalogue; otherwise level 25 would stay refused
    // for later tests in this process.
    LevelCatalogue::instance().put(25, load_level(level_file_path(25), 25));
}

}  // namespace
}  // namespace qv
