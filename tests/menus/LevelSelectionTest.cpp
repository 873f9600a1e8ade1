/*
 * These tests cover the level list: which levels are open, which difficulty panel shows, and how a
 * press leads to the game scene. The screen does its setup in the first frame after loading, from
 * the settings store and a few static flags, so a test sets those first and then calls enter().
 * Finishing marks open the following level, so "level3" set to 1 opens level 4. Loading the game
 * is a timed sequence with banner calls on the way, which the tests follow frame by frame through
 * the recorded service log.
 */
#include <gtest/gtest.h>

#include "level/Gamemanager.h"
#include "menus/LevelSelection.h"
#include "menus/PlayGame.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"
#include "support/ServiceDoubles.h"

namespace qv {
namespace {

using testing::RecordingServices;

class LevelSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        doubles.install(engine);
        // Statics keep their values between tests, so each test starts by clearing those that
        // steer the screen.
        Gamemanager::nextStatus = false;
        PlayGame::levelmode = 0;
        LevelSelection::restart = 0;
        engine.scenes().register_scene("LevelSelection", [this](SceneBuild& b) {
            Scene& s = b.scene();
            ls = &s.create("LevelSelection").add<LevelSelection>();
            ls->Begineerpanel = &s.create("Begineerpanel");
            ls->Advancepanel = &s.create("Advancepanel");
            ls->ExpertPanel = &s.create("ExpertPanel");
            ls->loadingscreen = &s.create("loadingscreen");
            ls->loadingscreen->set_active(false);
            // Level 1 has no button or lock here, so level n sits at index n - 2 in both lists.
            for (int n = 2; n <= 25; ++n) {
                ls->Levels.push_back(&s.create("Level" + std::to_string(n)).add<Button>());
                ls->Levellocks.push_back(&s.create("lock" + std::to_string(n)));
            }
        });
        engine.scenes().register_scene("NewMainScene", [](SceneBuild&) {});
        engine.scenes().register_scene("MainMenu", [](SceneBuild&) {});
    }
    // Anything the screen reads at its start must be set before this call, because the frame runs
    // that start.
    void enter() {
        engine.scenes().load_now("LevelSelection");
        frame();
    }
    void frame() { engine.frame(1.0 / 60.0); }
    bool open(int level) const { return ls->Levels[level - 2]->interactable; }
    bool lock(int level) const { return ls->Levellocks[level - 2]->active_self(); }
    // Gives one letter for each visible panel. All three start visible, so "BAE" means the screen
    // left them alone, while a single letter means it chose one.
    std::string panel() const {
        std::string out;
        if (ls->Begineerpanel->active_self()) out += "B";
        if (ls->Advancepanel->active_self()) out += "A";
        if (ls->ExpertPanel->active_self()) out += "E";
        return out;
    }

    Engine engine{SettingsStore::in_memory()};
    RecordingServices doubles;
    LevelSelection* ls = nullptr;
};

TEST_F(LevelSelectionTest, FreshInstallOpensLevelsOneAndElevenOnly) {
    enter();
    // Level 11 is open because the start itself stores the mark of level 10, as the next check
    // shows.
    for (int level = 2; level <= 25; ++level) EXPECT_EQ(open(level), level == 11) << level;
    EXPECT_EQ(engine.store().get_int("level10"), 1);
    EXPECT_TRUE(engine.log().contains("L170"));
}

TEST_F(LevelSelectionTest, LocksFollowTheMarksExactly) {
    struct Case {
        const char* key;
        std::int32_t value;
        int level;  // the level the mark opens
        bool open;
        bool lock_shown;  // with every lock image shown before the start
    };
    const Case cases[] = {
        {"level3", 1, 4, true, false},
        {"level3", 2, 4, false, true},    // any other value keeps it locked
        {"level13", 0, 14, false, true},  // level 14's lock is left as the scene has it
        {"level13", 1, 14, true, false},
        {"level23", 0, 24, false, true},
        {"level23", 1, 24, true, false},
        {"level24", 1, 25, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Earlier marks remain in the store after SetUp(), so each case writes its own key
        // explicitly, even when the value is 0.
        engine.store().set_int(c.key, c.value);
        enter();
        EXPECT_EQ(open(c.level), c.open) << c.key << "=" << c.value;
        EXPECT_EQ(lock(c.level), c.lock_shown) << c.key << "=" << c.value;
    }
    // Level 14's lock, hidden before a start that finds it locked, stays hidden.
    SetUp();
    engine.scenes().load_now("LevelSelection");
    ls->Levellocks[12]->set_active(false);
    frame();
    EXPECT_FALSE(lock(14));
    EXPECT_TRUE(lock(13));
}

TEST_F(LevelSelectionTest, PanelByNextStatusStoredLevelOrDifficulty) {
    struct Case {
        bool next_status;
        std::int32_t level;
        std::int32_t mode;
        const char* panels;
    };
    // With the flag set, the stored level decides and the mode is ignored: 5 gives B, 10 and 12
    // give A, 20 gives E. Without it the mode decides: 0 gives B, 1 gives A and 2 gives E,
    // whatever the level. Values outside these choices change nothing.
    const Case cases[] = {
        {true, 5, 2, "B"},   {true, 12, 0, "A"},   {true, 10, 0, "A"}, {true, 20, 0, "E"},
        {true, 0, 0, "BAE"}, {true, 27, 2, "BAE"},  // no panel changes
        {false, 12, 2, "E"}, {false, 1, 1, "A"},   {false, 1, 0, "B"}, {false, 1, 7, "BAE"},
    };
    for (const Case& c : cases) {
        SetUp();
        Gamemanager::nextStatus = c.next_status;
        PlayGame::levelmode = c.mode;
        engine.store().set_int(keys::Level, c.level);
        enter();
        EXPECT_EQ(panel(), c.panels) << c.next_status << " " << c.level << " " << c.mode;
        // The start uses up the flag, so a later visit goes by difficulty again.
        EXPECT_FALSE(Gamemanager::nextStatus);
    }
}

TEST_F(LevelSelectionTest, LevelButtonStoresAndLoadsAfterTheSequence) {
    enter();
    ls->Level7();
    EXPECT_EQ(engine.store().get_int(keys::Level), 7);
    EXPECT_TRUE(ls->loadingscreen->active_self());
    EXPECT_EQ(doubles.log.calls.back(), "admob.remove_banner(bannerLevelSelect)");
    // Twelve frames are 0.2 seconds, by which time the loading banner has been requested.
    for (int f = 0; f < 12; ++f) frame();
    EXPECT_EQ(doubles.log.calls.back(), "admob.show_banner(bannerLoading1,300x250,1,0)");
    // 12 + 167 = 179 frames, one short of the 180 that make 3 seconds.
    for (int f = 0; f < 167; ++f) frame();  // 2.98 s in: not loading yet
    // A negative progress is how the test sees that no load is running yet.
    EXPECT_LT(engine.scenes().async_progress(), 0.0f);
    EXPECT_EQ(engine.scenes().active().name(), "LevelSelection");
    frame();  // 3.0 s: the load starts (and, with nothing to build, ends with the frame)
    EXPECT_EQ(engine.scenes().active().name(), "NewMainScene");
}

TEST_F(LevelSelectionTest, RestartReplaysWithoutAPress) {
    LevelSelection::restart = 1;
    enter();
    EXPECT_EQ(LevelSelection::restart, 0);
    EXPECT_TRUE(ls->loadingscreen->active_self());
    EXPECT_TRUE(open(11));  // the locks are still set
    // 190 frames allow slightly more than the three-second sequence, and the loop ends as soon as
    // the scene has changed.
    for (int f = 0; f < 190 && engine.scenes().active().name() != "NewMainScene"; ++f) frame();
    EXPECT_EQ(engine.scenes().active().name(), "NewMainScene");
}

TEST_F(LevelSelectionTest, BackToMainMenu) {
    enter();
    ls->BacktoMain();
    EXPECT_TRUE(LevelSelection::levelSelectionBack);
    // The whole log is compared, so the order of the two removals counts and no other service call
    // may have been made since the test began.
    EXPECT_EQ(doubles.log.calls,
              (std::vector<std::string>{"admob.remove_banner(LS)",
                                        "admob.remove_banner(bannerLevelSelect)"}));
    frame();
    EXPECT_EQ(engine.scenes().active().name(), "MainMenu");
    // SetUp() does not clear this static, so the test puts it back itself.
    LevelSelection::levelSelectionBack = false;
}

}  // namespace
}  // namespace qv
