#include <gtest/gtest.h>

#include <algorithm>

#include "level/Gamemanager.h"
#include "menus/LevelSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/car/CarController.h"
#include "platform/car/VehicleCamera.h"
#include "platform/car/VehicleInputSettings.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"
#include "support/ServiceDoubles.h"

namespace qv {
namespace {

using testing::RecordingServices;

// A driving scene reduced to what the level controller touches: seven cars, a starting point and
// an objectives group for levels 1, 10, 11 and 12, the building, the chase camera and the panels.
class GamemanagerTest : public ::testing::Test {
protected:
    // The scene builder runs again on every load, so gm and chase point into the newest scene, and
    // pointers taken from an earlier one must not be used after the next enter(). LevelSelection
    // and MainMenu are empty scenes that give the leaving buttons somewhere to go.
    void SetUp() override {
        doubles.install(engine);
        engine.scenes().register_scene("NewMainScene", [this](SceneBuild& b) {
            Scene& s = b.scene();
            gm = &s.create("Gamemanager").add<Gamemanager>();
            gm->start_order = -100;
            for (int c = 0; c < 7; ++c) {
                GameObject& car = s.create("Cars[" + std::to_string(c) + "]");
                car.tag = "Player";
                // All cars start inactive, so one that is active after enter() was activated by
                // the controller.
                car.set_active(false);
                gm->Cars.push_back(&car);
            }
            for (int level : {1, 10, 11, 12}) {
                GameObject& start = s.create("start" + std::to_string(level));
                // The level number is the x coordinate, so a car's position tells which starting
                // point it was put on: x = 11 means level 11's.
                start.transform().local_position = {float(level), 0, -float(level)};
                start.transform().set_euler_angles({0, 90, 0});
                GameObject& group = s.create("Level" + std::to_string(level) + "Objectives");
                group.set_active(false);
                if (level == 1) gm->Level1StartingPoint = &start, gm->Level1Objectives = &group;
                if (level == 10) gm->Level10StartingPoint = &start, gm->Level10Objectives = &group;
                if (level == 11) gm->Level11StartingPoint = &start, gm->Level11Objectives = &group;
                if (level == 12) gm->Level1S2tartingPoint = &start, gm->Level12Objectives = &group;
            }
            gm->ChaseCamera = &s.create("ChaseCamera");
            chase = &gm->ChaseCamera->add<VehicleCamera>();
            // Distance 5, height 2 and the far clip of 300 differ from the values the controller
            // sets for level 1 (2.8, 2.8 and 1000), so a test can tell a changed value from an
            // untouched one.
            chase->distance = 5.0f;
            chase->height = 2.0f;
            gm->chaseFollowCam = &gm->ChaseCamera->add<Camera>();
            gm->chaseFollowCam->far_clip = 300.0f;
            gm->MultiStoryBuilding = &s.create("MultiStoryBuilding");
            gm->hitText = &s.create("hitText").add<Text>();
            gm->scoretxt = &s.create("scoretxt").add<Text>();
            // A placeholder the controller does not write itself, so a test can see that the label
            // was left alone.
            gm->scoretxt->text = "$ ?";
            gm->starsText = &s.create("starsText").add<Text>();
            gm->timeText = &s.create("timeText").add<Text>();
            gm->HitSOund = &s.create("HitSOund").add<AudioSource>();
            // Loops over the addresses of the pointer fields, so each field receives an object of
            // its own; they differ by pointer, not by name.
            for (GameObject** panel :
                 {&gm->CarControllPanel, &gm->LevelCompletePanel, &gm->levelfailpanel,
                  &gm->PauseBtn, &gm->stering, &gm->ResumePanel}) {
                *panel = &s.create("panel");
            }
            gm->LevelCompletePanel->set_active(false);
            gm->levelfailpanel->set_active(false);
            gm->ResumePanel->set_active(false);
        });
        engine.scenes().register_scene("LevelSelection", [](SceneBuild&) {});
        engine.scenes().register_scene("MainMenu", [](SceneBuild&) {});
    }
    // Both keys must be stored before the load, because setup reads the chosen level and car from
    // the store. The frame at the end lets that setup run.
    void enter(int level, int car) {
        engine.store().set_int(keys::Level, level);
        engine.store().set_int(keys::Car, car);
        engine.scenes().load_now("NewMainScene");
        frame();
    }
    void frame() { engine.frame(1.0 / 60.0); }
    // Raises what one collision raises, without running a frame, so several calls before frame()
    // arrive together. Levelfail is set on every hit, not just the third; the loss also depends on
    // the counter.
    void hit() {
        ++Gamemanager::counter;
        Gamemanager::hitTextChange = true;
        Gamemanager::Levelfail = 1;
    }
    int count(const std::string& call) const { return doubles.log.count(call); }

    // The settings live in memory, so scores and stars start empty for each test and nothing
    // reaches a settings file.
    Engine engine{SettingsStore::in_memory()};
    RecordingServices doubles;
    Gamemanager* gm = nullptr;
    VehicleCamera* chase = nullptr;
};

TEST_F(GamemanagerTest, SetupForLevelOneWithCarThree) {
    Gamemanager::LevelComplete = 1;  // left over from an earlier run
    Gamemanager::counter = 2;
    Gamemanager::nextStatus = true;
    // A time scale of 0 is what leaving a paused level could leave behind; setup has to bring it
    // back to 1 or the new level would stand still.
    engine.clock().set_time_scale(0.0f);
    enter(1, 3);
    GameObject* car = gm->Cars[3];
    EXPECT_TRUE(car->active_self());
    EXPECT_EQ(chase->target, car);
    EXPECT_FLOAT_EQ(car->transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(chase->height, 2.8f);
    EXPECT_FLOAT_EQ(chase->distance, 2.8f);
    EXPECT_FALSE(gm->MultiStoryBuilding->active_self());
    EXPECT_FLOAT_EQ(gm->chaseFollowCam->far_clip, 1000.0f);
    EXPECT_EQ(gm->hitText->text, "0 / 3");
    EXPECT_TRUE(gm->Level1Objectives->active_self());
    EXPECT_EQ(Gamemanager::getLevel, 1);
    EXPECT_EQ(Gamemanager::LevelComplete, 0);
    EXPECT_EQ(Gamemanager::counter, 0);
    EXPECT_FALSE(Gamemanager::nextStatus);
    EXPECT_EQ(engine.clock().time_scale(), 1.0f);
}

// Rows run one after another in the same engine, but each enter() rebuilds the scene, so the
// building, the far clip and the cars start from the builder's values again. Level 10 hides the
// building and extends the far clip; levels 11 and 12 leave both as built. Levels 0 and 26 still
// activate the chosen car but have no objectives group to check.
TEST_F(GamemanagerTest, SetupByLevelAndCar) {
    struct Case {
        int level, car;
        bool building_shown;
        float far_clip;
        int active_car;  // -1: none
        const char* group;
    };
    const Case cases[] = {
        {10, 0, false, 1000.0f, 0, "Level10Objectives"},
        {11, 6, true, 300.0f, 6, "Level11Objectives"},
        {12, 2, true, 300.0f, 2, "Level12Objectives"},  // starts at Level1S2tartingPoint
        {0, 1, true, 300.0f, 1, nullptr},               // no level: nothing set up
        {26, 1, true, 300.0f, 1, nullptr},
        {11, 7, true, 300.0f, -1, "Level11Objectives"},  // no such car: none activated
    };
    for (const Case& c : cases) {
        enter(c.level, c.car);
        EXPECT_EQ(gm->MultiStoryBuilding->active_self(), c.building_shown) << c.level;
        EXPECT_FLOAT_EQ(gm->chaseFollowCam->far_clip, c.far_clip) << c.level;
        EXPECT_FLOAT_EQ(chase->distance, 5.0f) << c.level;
        // Exactly the chosen car may be active. With active_car at -1 no index matches, so all
        // seven must be inactive.
        for (int k = 0; k < 7; ++k) EXPECT_EQ(gm->Cars[k]->active_self(), k == c.active_car);
        if (c.group) {
            EXPECT_TRUE(engine.scenes().find(c.group, true)->active_self()) << c.level;
            // The car in use (entry 0 when none was activated) stands on the level's start.
            GameObject* car = gm->Cars[c.active_car < 0 ? 0 : c.active_car];
            EXPECT_FLOAT_EQ(car->transform().position().x, float(c.level)) << c.level;
        }
    }
}

// Requests raised in the same frame are not all served in it: a success goes first and a failure
// stays pending until the next frame. The store starts at 1000 points and level 16 pays 600, which
// gives the 1600 checked below. Both ad services are ready, so the log shows which one was tried
// first.
TEST_F(GamemanagerTest, RequestBoardFrameOrder) {
    enter(16, 0);
    engine.store().set_int(keys::Score, 1000);
    doubles.admob.interstitial = true;
    doubles.vidora.default_ready = true;

    // Success and third hit in one frame: the success only; the failure follows a frame later.
    hit();
    hit();
    frame();
    EXPECT_EQ(gm->hitText->text, "2 / 3");
    hit();
    Gamemanager::LevelComplete = 1;
    frame();
    EXPECT_EQ(gm->hitText->text, "3 / 3");
    EXPECT_TRUE(gm->LevelCompletePanel->active_self());
    EXPECT_FALSE(gm->levelfailpanel->active_self());
    EXPECT_EQ(gm->scoretxt->text, "$ 600");
    EXPECT_EQ(engine.store().get_int(keys::Score), 1600);
    EXPECT_EQ(engine.store().get_int("level16"), 1);
    EXPECT_EQ(count("admob.show_interstitial"), 1);  // success tries AdMob first
    EXPECT_EQ(count("vidora.show"), 0);
    frame();
    EXPECT_TRUE(gm->levelfailpanel->active_self());
    // The loss sets the counter back to 0 but leaves the label at "3 / 3", because the text is
    // rewritten only when a hit asks for it.
    EXPECT_EQ(Gamemanager::counter, 0);
    EXPECT_EQ(gm->hitText->text, "3 / 3");
    EXPECT_EQ(count("admob.show_interstitial"), 1);  // one interstitial per run
    EXPECT_EQ(count("vidora.show"), 0);
    // The first two hits shared a frame and the third had its own, which makes two sounds for
    // three hits.
    EXPECT_EQ(gm->HitSOund->play_count(), 2u);  // two hits in one frame sound once
    EXPECT_EQ(count("haptics.vibrate(150)"), 2);  // and buzz once

    // Ten success frames: one reward, ten banners.
    const int banners = count("admob.show_banner(bannerLevelComplete,320x50,8,0)");
    // The request is raised anew before each frame. Paying every time would take the score from
    // 1600 to 7600; it has to stay at 1600, while the banner is asked for each time. The banner
    // count is compared with the one taken before the loop, since earlier frames showed banners
    // too.
    for (int f = 0; f < 10; ++f) {
        Gamemanager::LevelComplete = 1;
        frame();
    }
    EXPECT_EQ(engine.store().get_int(keys::Score), 1600);
    EXPECT_EQ(count("admob.show_banner(bannerLevelComplete,320x50,8,0)"), banners + 10);

    // A fourth hit after the loss counts from 1 again and fails nothing.
    hit();
    frame();
    EXPECT_EQ(gm->hitText->text, "1 / 3");
    EXPECT_EQ(gm->HitSOund->play_count(), 3u);
    EXPECT_EQ(count("haptics.vibrate(150)"), 3);

    // The camera request is applied while the panel shows.
    Gamemanager::carcamerchangerequest = 1;
    frame();
    EXPECT_FLOAT_EQ(chase->distance, 1.59f);
    EXPECT_FLOAT_EQ(chase->height, 2.08f);
    // Set back to 0 once applied, so one request changes the camera once.
    EXPECT_EQ(Gamemanager::carcamerchangerequest, 0);
}

// Both services are ready, as in the test above, so the single Vidora call and the absent AdMob
// call show the order after a loss, which is the reverse of the order after a win.
TEST_F(GamemanagerTest, FailureTriesVidoraFirstAndRewardsByLevel) {
    enter(3, 0);
    doubles.admob.interstitial = true;
    doubles.vidora.default_ready = true;
    for (int h = 0; h < 3; ++h) hit();
    frame();
    EXPECT_EQ(count("vidora.show"), 1);
    EXPECT_EQ(count("admob.show_interstitial"), 0);

    struct Case {
        int level;
        std::int32_t reward;
    };
    // The reward does not simply grow with the level: level 15 pays 1500, level 16 drops to 600
    // and level 25 is back at 1500.
    for (const Case c :
         {Case{1, 100}, Case{15, 1500}, Case{16, 600}, Case{25, 1500}, Case{0, 200}}) {
        EXPECT_EQ(c.level == 0 ? 200 : Gamemanager::reward(c.level), c.reward);
    }
    // A level outside 1..25 pays the default 200 and stores no mark.
    enter(0, 0);
    // With the score at 0, the 200 read below is the payout of this one win. The "$ ?" placeholder
    // stays, so the default reward is added to the score without being written on the label.
    engine.store().set_int(keys::Score, 0);
    Gamemanager::LevelComplete = 1;
    frame();
    EXPECT_EQ(engine.store().get_int(keys::Score), 200);
    EXPECT_EQ(gm->scoretxt->text, "$ ?");
    EXPECT_FALSE(engine.store().has("level0"));
}

TEST_F(GamemanagerTest, InLevelButtons) {
    enter(5, 0);
    gm->Pause();
    EXPECT_EQ(engine.clock().time_scale(), 0.0f);
    EXPECT_TRUE(gm->ResumePanel->active_self());
    EXPECT_FALSE(gm->CarControllPanel->active_self());
    gm->Resume();
    EXPECT_EQ(engine.clock().time_scale(), 1.0f);
    EXPECT_TRUE(gm->CarControllPanel->active_self());

    // Three presses: tilt, wheel, touch buttons; the fourth starts over with tilt.
    VehicleInputSettings::tilt = VehicleInputSettings::wheel = false;
    // Both flags false is the touch-button mode. Setting it first fixes where the cycle begins,
    // since the flags are static and may carry a value from another test.
    gm->SteeringControl();
    EXPECT_TRUE(VehicleInputSettings::tilt);
    gm->SteeringControl();
    EXPECT_TRUE(VehicleInputSettings::wheel);
    EXPECT_FALSE(VehicleInputSettings::tilt);
    gm->SteeringControl();
    EXPECT_FALSE(VehicleInputSettings::wheel || VehicleInputSettings::tilt);
    gm->SteeringControl();
    EXPECT_TRUE(VehicleInputSettings::tilt);

    gm->Pause();
    gm->Restart();
    EXPECT_EQ(LevelSelection::restart, 1);
    EXPECT_EQ(count("admob.remove_banner(bannerLevelComplete)"), 1);
    // Restart only asks for the scene change; the new scene is active after this frame.
    frame();
    EXPECT_EQ(engine.scenes().active().name(), "LevelSelection");
    // Static, so it would otherwise still be 1 for whichever test runs next.
    LevelSelection::restart = 0;
}

// The level-complete panel says how well the run went; the best is kept for the level buttons.
TEST_F(GamemanagerTest, WinShowsStarsByHitsAndTheTime) {
    PhysicsSystem physics{engine};
    // The run's time starts at the first pedal: a held brake on a real car.
    auto drive_off = [this] {
        gm->Cars[gm->i]->add<CarController>().held_input = DriveInput{0, 1, 0, false};
        frame();
    };
    struct Case {
        int hits;
        bool lost_first;  // three hits and the level-failed panel before the win
        const char* stars;
        int stored;
    };
    for (const Case c : {Case{0, false, "\u2605\u2605\u2605", 3},
                         Case{1, false, "\u2605\u2605\u2606", 2},
                         Case{2, false, "\u2605\u2606\u2606", 1},
                         Case{1, true, "\u2605\u2606\u2606", 1}}) {
        SCOPED_TRACE(std::to_string(c.hits) + (c.lost_first ? " after a loss" : ""));
        engine.store().set_int(keys::level_stars(4), 0);
        engine.store().set_float(keys::level_best_time(4), 0.0f);
        enter(4, 0);
        for (int f = 0; f < 3 * 60; ++f) frame();  // standing before driving is not timed
        drive_off();
        if (c.lost_first) {
            for (int h = 0; h < 3; ++h) hit();
            frame();
        }
        for (int h = 0; h < c.hits; ++h) hit();
        for (int f = 0; f < 10 * 60; ++f) frame();
        gm->Pause();  // paused time is not the run's
        for (int f = 0; f < 5 * 60; ++f) frame();
        gm->Resume();
        Gamemanager::LevelComplete = 1;
        frame();
        EXPECT_EQ(gm->starsText->text, c.stars);
        EXPECT_EQ(gm->timeText->text.rfind("Time 0:10.", 0), 0u) << gm->timeText->text;
        EXPECT_EQ(engine.store().get_int(keys::level_stars(4)), c.stored);
        EXPECT_NEAR(engine.store().get_float(keys::level_best_time(4)), 10.0, 0.1);
        Gamemanager::counter = 0;
        Gamemanager::Levelfail = 0;
    }
    // A slower win later keeps the best time and says so.
    enter(4, 0);
    drive_off();
    for (int f = 0; f < 12 * 60; ++f) frame();
    Gamemanager::LevelComplete = 1;
    frame();
    EXPECT_NE(gm->timeText->text.find("Best 0:10."), std::string::npos) << gm->timeText->text;
    EXPECT_EQ(engine.store().get_int(keys::level_stars(4)), 3);
}

// The win handling runs in the frame a leaving button was pressed (the scene goes at its end),
// and the parking indicator keeps asking for the win for about 3 s: the outcome banner must not
// come back over the next scene, however fast the button is pressed.
TEST_F(GamemanagerTest, LeavingButtonsTakeTheOutcomeBannerAlong) {
    const std::string shown = "admob.show_banner(bannerLevelComplete,320x50,8,0)";
    const std::string removed = "admob.remove_banner(bannerLevelComplete)";
    struct Case {
        const char* button;
        void (Gamemanager::*press)();
        bool won;  // else lost
    };
    for (const Case c : {Case{"Home", &Gamemanager::Home, true},
                         Case{"Restart", &Gamemanager::Restart, true},
                         Case{"NextLevel", &Gamemanager::NextLevel, true},
                         Case{"Home", &Gamemanager::Home, false},
                         Case{"Restart", &Gamemanager::Restart, false}}) {
        SCOPED_TRACE(std::string(c.button) + (c.won ? " after a win" : " after a loss"));
        enter(2, 0);
        // Raises the row's outcome again: a win through LevelComplete, a loss through three hits.
        // It is called twice, once to bring the banner up and once just before the button press.
        auto request = [&] {
            if (c.won) {
                Gamemanager::LevelComplete = 1;
            } else {
                for (int h = 0; h < 3; ++h) hit();
            }
        };
        request();
        frame();
        // Precondition: the banner must be up, otherwise its removal below would prove nothing.
        ASSERT_EQ(doubles.log.calls.back(), shown);
        request();  // asked again in the frame of the press
        (gm->*c.press)();
        frame();
        const auto& calls = doubles.log.calls;
        // Searches from the newest call backwards, so last_remove is the latest removal. The next
        // search covers only the calls made after it and returns last_remove when no banner
        // request is among them. The order shown, removed passes; shown, removed, shown fails.
        const auto last_remove = std::find(calls.rbegin(), calls.rend(), removed);
        ASSERT_NE(last_remove, calls.rend());
        EXPECT_EQ(std::find(calls.rbegin(), last_remove, shown), last_remove)
            << "the banner was asked for after it was removed";
        LevelSelection::restart = 0;
        Gamemanager::counter = 0;
        Gamemanager::Levelfail = 0;
    }
}

}  // namespace
}  // namespace qv
