/*
 * Opens the real level selection scene with a small saved progress and checks which levels can be
 * played, how one loads and which stars the buttons show. Saved values have to be in the store
 * before the scene is loaded, so the fixture writes its progress first and the stars test loads
 * the scene a second time. Clicks go through UiSystem, and each is followed by a frame. The
 * driving scene is replaced by an empty one, since only the change to it matters here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/Gamemanager.h"
#include "menus/LevelSelection.h"
#include "menus/PlayGame.h"
#include "platform/app/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "scenes/GameScenes.h"
#include "state/SaveKeys.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The real "LevelSelection" scene opened from the Beginner button with level 1 done, so level 2
// (and level 11, which the screen always opens) are open and every other level is locked.
class LevelSelectionSceneTest : public ::testing::Test {
protected:
    LevelSelectionSceneTest() {
        // These three are static and keep what earlier tests left in them, so they are set before
        // the scene is loaded.
        PlayGame::levelmode = 0;
        Gamemanager::nextStatus = false;
        LevelSelection::restart = 0;
        register_game_scenes(engine);
        // Comes after register_game_scenes so that the empty builder is the last one given for
        // this name.
        engine.scenes().register_scene("NewMainScene", [](SceneBuild&) {});  // not under test
        engine.store().set_int(keys::level_done(1), 1);
        engine.scenes().load_now("LevelSelection");
        engine.frame(kFrame);
        ls = engine.scenes().find_first<LevelSelection>();
    }

    // Also finds buttons on hidden panels: level 12 sits on the Advanced panel, which is inactive
    // at the start, and must still be found exactly once.
    std::vector<Button*> bound_to(const std::string& op) {
        std::vector<Button*> out;
        for (Component* c : engine.scenes().active().components()) {
            auto* b = dynamic_cast<Button*>(c);
            if (b && b->action() == op) out.push_back(b);
        }
        return out;
    }
    void click(const UiElement& e) {
        const UiBox b = e.box();
        ui.click_at({b.x + b.w / 2, b.y + b.h / 2});
        engine.frame(kFrame);
    }

    Engine engine{SettingsStore::in_memory()};
    UiSystem ui{engine};
    LevelSelection* ls = nullptr;
};

TEST_F(LevelSelectionSceneTest, EveryLevelButtonIsBoundAndCoveredByItsLock) {
    ASSERT_NE(ls, nullptr);
    ASSERT_NE(ls->Begineerpanel, nullptr);
    ASSERT_NE(ls->Advancepanel, nullptr);
    ASSERT_NE(ls->ExpertPanel, nullptr);
    ASSERT_NE(ls->loadingscreen, nullptr);
    EXPECT_FALSE(ls->loadingscreen->active_self());
    EXPECT_TRUE(ls->Begineerpanel->active_self());
    EXPECT_FALSE(ls->Advancepanel->active_self());

    const auto first = bound_to("Level1");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->object().parent(), ls->Begineerpanel);
    // Level 1 has no entry in Levels, so index i stands for level i + 2: index 0 is level 2 and
    // index 23 is level 25. Levellocks is indexed the same way.
    EXPECT_EQ(std::count(ls->Levels.begin(), ls->Levels.end(), first[0]), 0);

    ASSERT_EQ(ls->Levels.size(), 24u);
    ASSERT_EQ(ls->Levellocks.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        const int level = i + 2;
        const std::string op = "Level" + std::to_string(level);
        Button* b = ls->Levels[i];
        GameObject* lock = ls->Levellocks[i];
        ASSERT_NE(b, nullptr) << op;
        ASSERT_NE(lock, nullptr) << op;
        EXPECT_EQ(b->action(), op);
        EXPECT_EQ(b->target(), ls) << op;
        EXPECT_EQ(bound_to(op).size(), 1u) << op;
        // Levels 2 to 9 belong on the Beginner panel, 10 to 19 on the Advanced one and 20 to 25 on
        // the Expert one.
        GameObject* panel = level <= 9    ? ls->Begineerpanel
                            : level <= 19 ? ls->Advancepanel
                                          : ls->ExpertPanel;
        EXPECT_EQ(b->object().parent(), panel) << op;

        const bool open = level == 2 || level == 11;
        EXPECT_EQ(b->interactable, open) << op;
        EXPECT_EQ(lock->active_self(), !open) << op;
        const Panel* cover = lock->get<Panel>();
        ASSERT_NE(cover, nullptr) << op;
        // The lock lets the pointer through, so it is only a picture: what stops a click on a
        // locked level is the button's interactable flag, checked above.
        EXPECT_FALSE(cover->blocks_pointer) << op;
        // The boxes are compared exactly, with no tolerance, because the lock must have the very
        // same rectangle as its button.
        const UiBox lb = cover->box(), bb = b->box();
        EXPECT_TRUE(lb.x == bb.x && lb.y == bb.y && lb.w == bb.w && lb.h == bb.h) << op;
    }

    const auto back = bound_to("BacktoMain");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0]->is_back_button);
}

TEST_F(LevelSelectionSceneTest, LockedLevelTakesNoClickAndAnOpenOneLoadsBehindTheBar) {
    click(*ls->Levels[1]);  // level 3, under its lock
    // The store started empty of a chosen level, so 0 means that the click wrote nothing.
    EXPECT_EQ(engine.store().get_int(keys::Level), 0);
    EXPECT_FALSE(ls->loadingscreen->active_self());

    click(*ls->Levels[0]);  // level 2
    EXPECT_EQ(engine.store().get_int(keys::Level), 2);
    ASSERT_TRUE(ls->loadingscreen->active_self());
    GameObject* fill = engine.scenes().find("LoadingFill");
    ASSERT_NE(fill, nullptr);
    // 90 frames are 1.5 s. The frame that click() runs could add 1/60 s, which moves the bar by
    // 0.005 and stays inside the tolerance of 0.01.
    for (int k = 0; k < 90; ++k) engine.frame(kFrame);
    // Half of the 3 s sequence: the bar stands at half of its timed 90 %.
    EXPECT_NEAR(fill->get<Image>()->fill_amount, 0.45f, 0.01f);
    // Together that is 185 frames, about 3.08 s, just past the end of the 3 s sequence.
    for (int k = 0; k < 95; ++k) engine.frame(kFrame);
    EXPECT_EQ(engine.scenes().active().name(), "NewMainScene");
}

TEST_F(LevelSelectionSceneTest, LevelButtonsShowTheBestStarsWon) {
    engine.store().set_int(keys::level_stars(1), 3);
    engine.store().set_int(keys::level_stars(2), 1);
    // The scene loaded by the fixture was built before these stars were stored, so it is loaded
    // again. The objects of the old scene go with it, so ls has to be looked up anew.
    engine.scenes().load_now("LevelSelection");
    engine.frame(kFrame);
    ls = engine.scenes().find_first<LevelSelection>();
    // The "(none)" result marks a button that has no BestStars child at all, so a missing child
    // cannot pass for one that shows no stars.
    auto stars_on = [](const Button* b) {
        for (const GameObject* c : b->object().children()) {
            if (c->name() == "BestStars") return c->get<Text>()->text;
        }
        return std::string("(none)");
    };
    const auto first = bound_to("Level1");
    ASSERT_EQ(first.size(), 1u);
    // The text has three signs, filled for stars won and hollow for the rest: 3 gives three
    // filled, 1 gives one filled and two hollow.
    EXPECT_EQ(stars_on(first[0]), "\u2605\u2605\u2605");
    EXPECT_EQ(stars_on(ls->Levels[0]), "\u2605\u2606\u2606");  // level 2
    EXPECT_EQ(stars_on(ls->Levels[1]), "");                      // level 3: never won
}

}  // namespace
}  // namespace qv
