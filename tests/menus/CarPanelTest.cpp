/*
 * These tests cover buying, unlocking and choosing cars in the main menu's panel, and the separate
 * rules of a second panel class. Ownership lives in the settings store: a car counts as owned when
 * the value under its key equals its own number. Tests write cash or marks to the store, browse to
 * a car, press a button by calling its method, and compare the store with the widgets shown.
 * Recording doubles stand in for the ad services, so a test decides which video is ready and how
 * it ends.
 */
#include <gtest/gtest.h>

#include "menus/LevelMAnger.h"
#include "menus/LevelSelection.h"
#include "menus/PlayGame.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"
#include "support/ServiceDoubles.h"

namespace qv {
namespace {

using testing::RecordingServices;

// The main menu's car panel with five cars, their sheets and locks, and its buttons and panels.
class CarPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The doubles go in before the scene loads, so the menu's first frame already meets them.
        doubles.install(engine);
        LevelSelection::levelSelectionBack = false;
        engine.scenes().register_scene("MainMenu", [this](SceneBuild& b) {
            Scene& s = b.scene();
            pg = &s.create("PlayGame").add<PlayGame>();
            auto obj = [&](const char* name, bool on) {
                GameObject& o = s.create(name);
                o.set_active(on);
                return &o;
            };
            pg->mainloading = obj("mainloading", false);
            pg->mainpanel = obj("mainpanel", false);
            pg->GaragePanel = obj("GaragePanel", false);
            pg->CameraAnim = &obj("CameraAnim", true)->add<Animator>();
            for (int n = 0; n < 5; ++n) {
                // Only car 0 starts visible, with its sheet and a running animator, matching the
                // panel's starting index.
                GameObject* car = obj("car", n == 0);
                car->add<Animator>().set_enabled(n == 0);
                pg->Car.push_back(car);
                pg->Specs.push_back(obj("sheet", n == 0));
                pg->UnlockImage.push_back(obj("lock", false));
            }
            pg->SelectBtn = obj("SelectBtn", true);
            pg->UnlockButton = obj("UnlockButton", false);
            pg->btn_watchVideoToUCar = obj("btn_watchVideoToUCar", false);
            pg->lesscashPanel = obj("lesscashPanel", false);
            pg->UnlockAllCarVideoPanel = obj("UnlockAllCarVideoPanel", false);
            pg->WatchVideoCOuntUC = &obj("WatchVideoCOuntUC", true)->add<Text>();
            pg->score = &obj("score", true)->add<Text>();
            pg->vidora_game_id = "777";
            pg->admob_rewarded_unit = "rewarded-unit";
        });
        engine.scenes().register_scene("LevelSelection", [](SceneBuild&) {});
        engine.scenes().load_now("MainMenu");
        frame();
    }
    void frame() { engine.frame(1.0 / 60.0); }
    // Only steps forward, and n must not exceed 4: NextCharacter stops at the last car, so a
    // larger n would loop forever.
    void browse_to(int n) {
        while (pg->i < n) pg->NextCharacter();
    }
    bool on(GameObject* o) const { return o->active_self(); }

    Engine engine{SettingsStore::in_memory()};
    RecordingServices doubles;
    PlayGame* pg = nullptr;
};

TEST_F(CarPanelTest, PricesAndUnlockMarks) {
    struct Case {
        int car;
        std::int32_t cash;
        bool bought;
        std::int32_t cash_after;
    };
    // The prices are 2000, 4000, 6000 and 8000. Exactly the price is enough, one less is refused,
    // and 7000 for car 3 leaves 1000.
    const Case cases[] = {
        {1, 1999, false, 1999}, {1, 2000, true, 0},    {2, 4000, true, 0},
        {3, 5999, false, 5999}, {3, 7000, true, 1000}, {4, 8000, true, 0},
    };
    for (const Case& c : cases) {
        // This rebuilds the scene but keeps the engine and its store, so a mark bought in one case
        // remains in the next. That is why the refused case for a car stands before the one that
        // buys it.
        SetUp();
        engine.store().set_int(keys::Score, c.cash);
        browse_to(c.car);
        EXPECT_TRUE(on(pg->UnlockImage[c.car]));
        EXPECT_TRUE(on(pg->UnlockButton));
        EXPECT_FALSE(on(pg->SelectBtn));
        pg->UnlockCharacter();
        // The mark is the car's number and not 1; without a purchase the key reads 0.
        EXPECT_EQ(engine.store().get_int(keys::picker_unlock(c.car)), c.bought ? c.car : 0);
        EXPECT_EQ(engine.store().get_int(keys::Score), c.cash_after);
        EXPECT_EQ(on(pg->lesscashPanel), !c.bought) << c.car << " " << c.cash;
        EXPECT_EQ(on(pg->SelectBtn), c.bought);
        EXPECT_EQ(on(pg->UnlockImage[c.car]), !c.bought);
    }
}

TEST_F(CarPanelTest, AnUnlockMarkMustHoldTheCarsOwnNumber) {
    // A value is present, but 1 is not this car's number, so car 2 must stay locked.
    engine.store().set_int("2", 1);
    browse_to(2);
    EXPECT_TRUE(on(pg->UnlockImage[2]));
    engine.store().set_int("2", 2);
    // Stepping to car 1 and back makes the panel look at the new mark.
    pg->PreviousCharacter();
    pg->NextCharacter();
    EXPECT_FALSE(on(pg->UnlockImage[2]));
    EXPECT_TRUE(on(pg->SelectBtn));
    // Browsing stops at both ends; going back to car 0 shows the select button.
    browse_to(4);
    pg->NextCharacter();
    EXPECT_EQ(pg->i, 4);
    // Four steps lead from car 4 to car 0; the two extra ones show that the index does not go
    // below zero.
    for (int k = 0; k < 6; ++k) pg->PreviousCharacter();
    EXPECT_EQ(pg->i, 0);
    EXPECT_TRUE(on(pg->SelectBtn));
    // Only the car on show turns.
    EXPECT_TRUE(pg->Car[0]->get<Animator>()->enabled());
    EXPECT_FALSE(pg->Car[4]->get<Animator>()->enabled());
}

TEST_F(CarPanelTest, TheFifteenthFinishedVideoUnlocksAllFour) {
    doubles.vidora.rewarded_ready = true;
    // Two short of the goal, so the first finished video must not unlock anything yet.
    engine.store().set_int(keys::TotalVideosUnlockCar, 13);
    pg->watchVideoUnlockCarPanel();
    EXPECT_EQ(pg->WatchVideoCOuntUC->text, "13 / 15");
    // Only the finished result counts, so these three views raise the total by one, from 13 to 14.
    for (auto result : {VideoResult::skipped, VideoResult::failed, VideoResult::finished}) {
        pg->UnlockCarWatchAdBtnClick();
        // The test plays the service's part here by calling the completion that the button handed
        // over.
        doubles.vidora.last_completion(result);
        frame();
    }
    EXPECT_EQ(engine.store().get_int(keys::TotalVideosUnlockCar), 14);
    EXPECT_FALSE(on(pg->UnlockAllCarVideoPanel));
    EXPECT_EQ(engine.store().get_int("1"), 0);

    pg->watchVideoUnlockCarPanel();
    pg->UnlockCarWatchAdBtnClick();
    doubles.vidora.last_completion(VideoResult::finished);
    frame();
    EXPECT_EQ(pg->WatchVideoCOuntUC->text, "15 / 15");
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(engine.store().get_int(keys::picker_unlock(n)), n);
    EXPECT_FALSE(on(pg->UnlockButton));
    EXPECT_FALSE(on(pg->btn_watchVideoToUCar));
    // Three clicks in the loop and one after it: each click initialises the service again.
    EXPECT_EQ(doubles.log.count("vidora.initialise(777,live)"), 4);
}

TEST_F(CarPanelTest, WatchButtonFallsBackToAdMobRewarded) {
    // The first service is left without a ready video, so the click has to turn to this one.
    doubles.admob.rewarded = true;
    pg->UnlockCarWatchAdBtnClick();
    EXPECT_EQ(doubles.log.count("admob.show_rewarded"), 1);
    // Showing the ad also asks for another with the same unit, ready for a later click.
    EXPECT_EQ(doubles.log.count("admob.request_rewarded(rewarded-unit)"), 1);
    doubles.admob.rewarded = false;
    // Cleared so that the comparison below covers this click alone: with neither service ready, it
    // may do nothing except initialise.
    doubles.log.calls.clear();
    pg->UnlockCarWatchAdBtnClick();
    EXPECT_EQ(doubles.log.calls, (std::vector<std::string>{"vidora.initialise(777,live)"}));
}

TEST_F(CarPanelTest, SelectStoresTheCarAndLoadsLevelSelection) {
    // Car 3 is marked as owned beforehand, so no purchase is needed.
    engine.store().set_int("3", 3);
    browse_to(3);
    pg->SelectCharcter();
    EXPECT_EQ(engine.store().get_int(keys::Car), 3);
    // The change of scene is completed by this frame, not by the press itself.
    frame();
    EXPECT_EQ(engine.scenes().active().name(), "LevelSelection");
}

TEST(LevelMAngerTest, ItsOwnPricesAndSilentRefusals) {
    Engine engine{SettingsStore::in_memory()};
    LevelMAnger* lm = nullptr;
    // The builder captures locals by reference, which works because the scene is loaded while they
    // are still in scope.
    engine.scenes().register_scene("S", [&](SceneBuild& b) {
        lm = &b.scene().create("LevelMAnger").add<LevelMAnger>();
        for (int n = 0; n < 5; ++n) {
            lm->Car.push_back(&b.scene().create("car"));
            lm->Specs.push_back(&b.scene().create("sheet"));
            lm->UnlockImage.push_back(&b.scene().create("lock"));
        }
        lm->SelectBtn = &b.scene().create("SelectBtn");
        lm->UnlockButton = &b.scene().create("UnlockButton");
        lm->score = &b.scene().create("score").add<Text>();
    });
    engine.scenes().load_now("S");
    engine.store().set_int(keys::Score, 20000);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(lm->score->text, "20000");
    lm->NextCharacter();
    lm->UnlockCharacter();  // car 1 for 3000
    EXPECT_EQ(engine.store().get_int("1"), 1);
    EXPECT_EQ(engine.store().get_int(keys::Score), 17000);
    EXPECT_FALSE(lm->UnlockButton->active_self());
    // Three steps lead from car 1 to car 4. There is still 17000 in cash, so an empty purse is no
    // reason for the refusal.
    for (int k = 0; k < 3; ++k) lm->NextCharacter();
    lm->UnlockCharacter();  // car 4 cannot be bought here
    EXPECT_EQ(engine.store().get_int("4"), 0);
    lm->PreviousCharacter();
    // One short of the price for car 3, so neither the mark nor the cash may change.
    engine.store().set_int(keys::Score, 8999);
    lm->UnlockCharacter();  // car 3 costs 9000: nothing at all happens
    EXPECT_EQ(engine.store().get_int("3"), 0);
    EXPECT_EQ(engine.store().get_int(keys::Score), 8999);
}

}  // namespace
}  // namespace qv
