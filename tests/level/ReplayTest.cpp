#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "level/Autopilot.h"
#include "level/Gamemanager.h"
#include "level/GhostCar.h"
#include "level/LevelCatalogue.h"
#include "level/ReplayFiles.h"
#include "level/RunTapeDeck.h"
#include "platform/car/CarController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"
#include "support/ServiceDoubles.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMostFrames = 90 * 60;

bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Where the car stands, as the tape keeps it.
struct End {
    float x, z, yaw;
};

class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() {
        // A parametrised test's name holds a '/': one folder, not a folder in a folder that
        // would be left behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() /
              ("qv-replay-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        engine.data_dir = dir;
        RunTapeDeck::pending.reset();
        RunTapeDeck::pending_time_line.clear();
    }
    ~ReplayTest() override { std::filesystem::remove_all(dir); }

    GameObject* find(const std::string& name) { return engine.scenes().find(name, true); }
    bool shown(const std::string& name) {
        GameObject* o = find(name);
        return o && o->active_self();
    }
    bool ended() { return shown("LevelCompletePanel") || shown("levelfailpanel"); }
    RunTapeDeck& deck() { return *find("RunTapeDeck")->get<RunTapeDeck>(); }
    GameObject& car() { return *engine.scenes().find_with_tag("Player"); }
    End end() {
        const glm::vec3 p = car().transform().position();
        const glm::vec3 f = car().transform().forward();
        return {p.x, p.z, glm::degrees(std::atan2(-f.x, -f.z))};
    }
    void start_level(int level, int car_index) {
        engine.store().set_int(keys::Level, level);
        engine.store().set_int(keys::Car, car_index);
        ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
        engine.frame(kFrame);
    }
    // Frames until the outcome panel shows (or the replay's world stands still after it).
    void run_to_end() {
        for (int k = 0; k < kMostFrames && !ended(); ++k) engine.frame(kFrame);
    }

    testing::RecordingServices doubles;  // installed by the tests that read the ad calls
    testing::HeadlessGame game;
    Engine& engine = game.engine;
    std::filesystem::path dir;
};

struct Case {
    int level;
    int car;
};

class ReplayEndsWhereTheRunDid : public ReplayTest, public ::testing::WithParamInterface<Case> {};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "level " << c.level << ", car " << c.car;
}

// The autopilot's run, played again in the same game from the panel's Replay button: the same
// outcome and the same final pose to the last bit, and nothing paid or kept a second time.
TEST_P(ReplayEndsWhereTheRunDid, FromThePanelsReplayButton) {
    const Case c = GetParam();
    start_level(c.level, c.car);
    car().add<Autopilot>().route = LevelCatalogue::instance().level(c.level)->route;
    run_to_end();
    ASSERT_TRUE(shown("LevelCompletePanel")) << "the autopilot did not win";
    const End run = end();
    ASSERT_TRUE(deck().has_run());
    const RunTape kept = deck().tape();
    EXPECT_TRUE(same_bits(kept.end_x, run.x) && same_bits(kept.end_z, run.z));
    EXPECT_TRUE(shown("WonReplay"));
    const std::int32_t cash = engine.store().get_int(keys::Score);
    const float best_time = engine.store().get_float(keys::level_best_time(c.level));

    // The run on disk is the one in memory, and this build can play it.
    const TapeResult on_disk = replay_files::read(replay_files::last_run(dir, c.level));
    ASSERT_TRUE(std::holds_alternative<RunTape>(on_disk)) << std::get<TapeError>(on_disk).message;
    EXPECT_EQ(std::get<RunTape>(on_disk), kept);
    EXPECT_EQ(replay_files::refusal(kept), "");

    const auto bytes = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string last_before = bytes(replay_files::last_run(dir, c.level));
    const std::string best_before = bytes(replay_files::best_run(dir, c.level));

    ASSERT_TRUE(find("WonReplay")->get<Button>());
    deck().Replay();
    engine.frame(kFrame);  // the scene loads at the end of this frame, and starts in the next
    engine.frame(kFrame);
    EXPECT_TRUE(deck().playing());
    EXPECT_TRUE(shown("ReplayBar"));
    EXPECT_FALSE(shown("CarControllPanel"));
    run_to_end();
    ASSERT_TRUE(shown("LevelCompletePanel")) << "the replay did not win";
    const End again = end();
    EXPECT_TRUE(same_bits(again.x, run.x) && same_bits(again.z, run.z) &&
                same_bits(again.yaw, run.yaw))
        << "run ended at " << run.x << ", " << run.z << ", " << run.yaw << "; replay at "
        << again.x << ", " << again.z << ", " << again.yaw;
    EXPECT_FALSE(shown("ReplayBar"));
    EXPECT_FALSE(shown("ReplayNotice"));
    EXPECT_EQ(engine.store().get_int(keys::Score), cash) << "the replay paid cash";
    EXPECT_EQ(engine.store().get_float(keys::level_best_time(c.level)), best_time);
    EXPECT_EQ(bytes(replay_files::last_run(dir, c.level)), last_before) << "the replay was kept";
    EXPECT_EQ(bytes(replay_files::best_run(dir, c.level)), best_before);
    // The world holds still where the run ended.
    for (int k = 0; k < 60; ++k) engine.frame(kFrame);
    EXPECT_TRUE(same_bits(end().x, run.x) && same_bits(end().z, run.z));
}

const Case kCases[] = {{1, 0}, {1, 4}, {11, 0}, {11, 2}, {13, 0}, {13, 3}, {22, 0}, {22, 5}};

INSTANTIATE_TEST_SUITE_P(Levels, ReplayEndsWhereTheRunDid, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.level) + "Car" +
                                    std::to_string(info.param.car);
                         });

// A window's frames are as long as the screen makes them: some frames run two steps, some
// none. The replay repeats them as they were, whatever its own frames take.
TEST_F(ReplayTest, UnevenFramesArePlayedAsTheRunHadThem) {
    start_level(13, 1);
    car().add<Autopilot>().route = LevelCatalogue::instance().level(13)->route;
    const double lengths[] = {1 / 45.0, 1 / 75.0, 1 / 60.0, 1 / 130.0, 1 / 33.0};
    for (int k = 0; k < kMostFrames && !ended(); ++k) engine.frame(lengths[k % 5]);
    ASSERT_TRUE(shown("LevelCompletePanel"));
    const End run = end();
    const RunTape& tape = deck().tape();
    EXPECT_TRUE(std::any_of(tape.frames.begin(), tape.frames.end(),
                            [](const RunTape::Frame& f) { return f.steps == 0; }));
    EXPECT_TRUE(std::any_of(tape.frames.begin(), tape.frames.end(),
                            [](const RunTape::Frame& f) { return f.steps == 2; }));
    deck().Replay();
    engine.frame(kFrame);
    engine.frame(kFrame);
    run_to_end();
    ASSERT_TRUE(shown("LevelCompletePanel"));
    EXPECT_TRUE(same_bits(end().x, run.x) && same_bits(end().z, run.z) &&
                same_bits(end().yaw, run.yaw));
}

// A run lost by three hits, driven by held input: the replay loses it the same way.
TEST_F(ReplayTest, ALostRunIsLostAgainWithTheSameHits) {
    start_level(6, 0);
    CarController& cc = *car().get<CarController>();
    const DriveInput legs[] = {{1, 0, 0.3f}, {-1, 0, -0.5f}, {1, 0, 0.6f}};
    for (const DriveInput& d : legs) {
        cc.held_input = d;
        for (int k = 0; k < 6 * 60 && !ended(); ++k) engine.frame(kFrame);
    }
    ASSERT_TRUE(shown("levelfailpanel")) << "the drive did not lose level 6";
    const End run = end();
    const int hits = deck().tape().hits;
    EXPECT_GE(hits, 3);
    EXPECT_EQ(deck().tape().outcome, RunTape::Outcome::Failed);
    EXPECT_TRUE(shown("LostReplay"));

    deck().Replay();
    engine.frame(kFrame);  // the scene loads at the end of this frame, and starts in the next
    engine.frame(kFrame);
    run_to_end();
    ASSERT_TRUE(shown("levelfailpanel"));
    EXPECT_TRUE(same_bits(end().x, run.x) && same_bits(end().z, run.z));
    EXPECT_EQ(find("Gamemanager")->get<Gamemanager>()->run_hits(), hits);
}

// Leaving a replay early shows the panel its run ended on, over the world as it stands.
TEST_F(ReplayTest, LeavingEarlyShowsThePanelAndSpeedStepsTheFrames) {
    start_level(1, 0);
    car().add<Autopilot>().route = LevelCatalogue::instance().level(1)->route;
    run_to_end();
    ASSERT_TRUE(deck().has_run());
    deck().Replay();
    engine.frame(kFrame);  // the scene loads at the end of this frame, and starts in the next
    engine.frame(kFrame);
    for (int k = 0; k < 60; ++k) engine.frame(kFrame);
    EXPECT_EQ(engine.frames_per_draw, 1);
    deck().ToggleSpeed();
    EXPECT_EQ(engine.frames_per_draw, 2);
    EXPECT_EQ(find("ReplaySpeed")->get<Button>()->label, "Speed 2x");
    deck().LeaveReplay();
    EXPECT_EQ(engine.frames_per_draw, 1);
    EXPECT_TRUE(shown("LevelCompletePanel"));
    EXPECT_FALSE(shown("ReplayBar"));
    EXPECT_FALSE(shown("ReplayNotice"));
    EXPECT_EQ(engine.pacer(), nullptr);
}

// A run that set a new best says so on its panel, and still does on the panel its replay ends
// on, whether the replay is watched to its end or left early (a replay keeps no best of its own).
TEST_F(ReplayTest, ThePanelKeepsItsNewBestAfterAReplay) {
    engine.store().set_float(keys::level_best_time(1), 99.0f);  // slower than the autopilot
    start_level(1, 0);
    car().add<Autopilot>().route = LevelCatalogue::instance().level(1)->route;
    run_to_end();
    ASSERT_TRUE(shown("LevelCompletePanel"));
    const std::string line = find("timeText")->get<Text>()->text;
    ASSERT_NE(line.find("New best"), std::string::npos) << line;
    for (const bool leave_early : {false, true}) {
        SCOPED_TRACE(leave_early ? "left early" : "watched to its end");
        deck().Replay();
        engine.frame(kFrame);  // the scene loads at the end of this frame, and starts in the next
        engine.frame(kFrame);
        if (leave_early) {
            for (int k = 0; k < 60; ++k) engine.frame(kFrame);
            deck().LeaveReplay();
        } else {
            run_to_end();
        }
        ASSERT_TRUE(shown("LevelCompletePanel"));
        EXPECT_EQ(find("timeText")->get<Text>()->text, line);
    }
}

// The parked car keeps asking for the win until the scene goes, as for the panel's other
// leaving buttons: the outcome banner Replay removes must not come back over the replay.
TEST_F(ReplayTest, TheReplayButtonTakesTheOutcomeBannerAlong) {
    doubles.install(engine);
    const std::string asked = "admob.show_banner(bannerLevelComplete,320x50,8,0)";
    const std::string removed = "admob.remove_banner(bannerLevelComplete)";
    start_level(1, 0);
    car().add<Autopilot>().route = LevelCatalogue::instance().level(1)->route;
    run_to_end();
    ASSERT_TRUE(shown("LevelCompletePanel"));
    Gamemanager::LevelComplete = 1;  // asked again in the frame of the press
    deck().Replay();
    engine.frame(kFrame);  // the scene loads at the end of this frame, and starts in the next
    engine.frame(kFrame);
    EXPECT_TRUE(deck().playing());
    const auto& calls = doubles.log.calls;
    const auto last_remove = std::find(calls.rbegin(), calls.rend(), removed);
    ASSERT_NE(last_remove, calls.rend());
    EXPECT_EQ(std::find(calls.rbegin(), last_remove, asked), last_remove)
        << "the banner was asked for after it was removed";
}

// The player's controls, the console and the autopilot do not steer a replay.
TEST_F(ReplayTest, HeldInputDoesNotReachAReplaysCar) {
    start_level(1, 0);
    car().add<Autopilot>().route = LevelCatalogue::instance().level(1)->route;
    run_to_end();
    const End run = end();
    deck().Replay();
    engine.frame(kFrame);  // the scene loads at the end of this frame, and starts in the next
    engine.frame(kFrame);
    car().get<CarController>()->held_input = DriveInput{-1.0f, 0.0f, 1.0f};
    run_to_end();
    EXPECT_TRUE(same_bits(end().x, run.x) && same_bits(end().z, run.z));
}

// A run the console put somewhere by hand is not kept: its inputs alone do not tell it.
TEST_F(ReplayTest, ARunWithTheCarPlacedByHandIsNotKept) {
    start_level(1, 0);
    engine.frame(kFrame);
    const glm::vec3 at = car().transform().position();
    car().transform().set_position(at + glm::vec3(0.3f, 0, 0));
    car().add<Autopilot>().route = LevelCatalogue::instance().level(1)->route;
    run_to_end();
    ASSERT_TRUE(shown("LevelCompletePanel"));
    EXPECT_FALSE(deck().has_run());
    EXPECT_FALSE(shown("WonReplay"));
    EXPECT_FALSE(std::filesystem::exists(replay_files::last_run(dir, 1)));
}

// On a retry the best run drives as a ghost where the setting has it: beside the player's car,
// following the best run's way, touching nothing.
TEST_F(ReplayTest, TheBestRunDrivesAsAGhostOnARetryWhereTheSettingHasIt) {
    start_level(1, 2);
    car().add<Autopilot>().route = LevelCatalogue::instance().level(1)->route;
    run_to_end();
    ASSERT_TRUE(deck().has_run());
    const RunTape best = deck().tape();
    const struct {
        int stored;  // keys::Ghost
        GraphicsQuality quality;
        bool shown;
    } cases[] = {
        {0, GraphicsQuality::Auto, true},   // a new player: on
        {0, GraphicsQuality::Low, false},   // no room in a Low frame
        {1, GraphicsQuality::Low, true},    // asked for
        {2, GraphicsQuality::High, false},  // turned off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", " + quality_name(c.quality));
        engine.store().set_int(keys::Ghost, c.stored);
        engine.app().graphics_quality = c.quality;
        start_level(1, 0);
        GhostCar& ghost = *find("GhostCar")->get<GhostCar>();
        ASSERT_EQ(ghost.shown() != nullptr, c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(ghost.shown()->name(), "Ghost[2]");  // the best run's car
        // Two seconds in, the ghost is where the best run was then, the player's car still at
        // the start.
        for (int k = 0; k < 119; ++k) engine.frame(kFrame);
        const RunTape::Pose then = best.poses[120 / RunTape::kPoseEvery - 1];
        const glm::vec3 g = ghost.shown()->transform().position();
        EXPECT_NEAR(g.x, then.x_cm * 0.01f, 0.05f);
        EXPECT_NEAR(g.z, then.z_cm * 0.01f, 0.05f);
        EXPECT_GT(glm::length(g - car().transform().position()), 1.0f);
        EXPECT_EQ(Gamemanager::counter, 0);  // nothing touched it
    }
    // A replay has no ghost.
    engine.store().set_int(keys::Ghost, 1);
    RunTapeDeck::pending = best;
    start_level(1, 0);
    EXPECT_EQ(find("GhostCar")->get<GhostCar>()->shown(), nullptr);
}

}  // namespace
}  // namespace qv
