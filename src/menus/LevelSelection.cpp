/*
 * Opens the panel that fits the player's progress or chosen difficulty, unlocks the level buttons
 * from the stored results, and leads into the driving scene. A level button stores its number and
 * starts the loading sequence, which shows ads and then loads the scene. Static flags carry
 * requests between scenes: nextStatus and restart are read and cleared on start, while
 * levelSelectionBack is set on leaving for the main menu.
 */
#include "menus/LevelSelection.h"

#include "level/Gamemanager.h"
#include "menus/PlayGame.h"
#include "platform/ads/AdMobBridge.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "services/Plugins_Initilization.h"
#include "state/SaveKeys.h"

namespace qv {

LevelSelection::LevelSelection() {
    bind("Level1", &LevelSelection::Level1);
    bind("Level2", &LevelSelection::Level2);
    bind("Level3", &LevelSelection::Level3);
    bind("Level4", &LevelSelection::Level4);
    bind("Level5", &LevelSelection::Level5);
    bind("Level6", &LevelSelection::Level6);
    bind("Level7", &LevelSelection::Level7);
    bind("Level8", &LevelSelection::Level8);
    bind("Level9", &LevelSelection::Level9);
    bind("Level10", &LevelSelection::Level10);
    bind("Level11", &LevelSelection::Level11);
    bind("Level12", &LevelSelection::Level12);
    bind("Level13", &LevelSelection::Level13);
    bind("Level14", &LevelSelection::Level14);
    bind("Level15", &LevelSelection::Level15);
    bind("Level16", &LevelSelection::Level16);
    bind("Level17", &LevelSelection::Level17);
    bind("Level18", &LevelSelection::Level18);
    bind("Level19", &LevelSelection::Level19);
    bind("Level20", &LevelSelection::Level20);
    bind("Level21", &LevelSelection::Level21);
    bind("Level22", &LevelSelection::Level22);
    bind("Level23", &LevelSelection::Level23);
    bind("Level24", &LevelSelection::Level24);
    bind("Level25", &LevelSelection::Level25);
    bind("BacktoMain", &LevelSelection::BacktoMain);
}

void LevelSelection::start() {
    levelSelectionBack = false;
    clock().set_time_scale(1.0f);
    // Level 11 is open on every visit, whatever the progress.
    store().set_int(keys::level_done(10), 1);
    log().write("L17" + std::to_string(store().get_int(keys::level_done(17))));
    // A missing panel must not stop the start: the flags below still have to be cleared and the
    // locks set.
    try {
        choose_panel();
    } catch (const MissingReference&) {
        // The panels keep their scene state.
    }
    // Cleared only after choose_panel has read it, so that the next visit follows the chosen
    // difficulty again.
    Gamemanager::nextStatus = false;
    // A replay skips the buttons, so no level is stored here and the one already in the store is
    // used. The request is cleared so that it works once.
    if (restart == 1) {
        start_sequence(LoadingPanel());
        restart = 0;
    }
    set_locks();
}

void LevelSelection::show_panel(GameObject* panel) {
    require(Begineerpanel, "Begineerpanel").set_active(panel == Begineerpanel);
    require(Advancepanel, "Advancepanel").set_active(panel == Advancepanel);
    require(ExpertPanel, "ExpertPanel").set_active(panel == ExpertPanel);
}

// After a win that leads on, the stored level picks the panel: level 12 opens Advancepanel.
// Otherwise the difficulty chosen in the main menu decides. A value outside the ranges leaves the
// panels as they are.
void LevelSelection::choose_panel() {
    if (Gamemanager::nextStatus) {
        const std::int32_t level = store().get_int(keys::Level);
        if (level >= 1 && level <= 9) {
            show_panel(Begineerpanel);
        } else if (level >= 10 && level <= 19) {
            show_panel(Advancepanel);
        } else if (level >= 20 && level <= 26) {
            show_panel(ExpertPanel);
        }
        return;
    }
    switch (PlayGame::levelmode) {
        case 0:
            show_panel(Begineerpanel);
            break;
        case 1:
            show_panel(Advancepanel);
            break;
        case 2:
            show_panel(ExpertPanel);
            break;
        default:
            break;
    }
}

// Winning level n opens level n+1, whose button and lock are entry n-1. For n = 10, the mark that
// start() sets opens Levels[9], the button of level 11. Level 1 has no entry and is not locked
// here. Short lists or null entries are skipped.
void LevelSelection::set_locks() {
    for (int n = 1; n <= 24; ++n) {
        const bool open = store().get_int(keys::level_done(n)) == 1;
        Button* button = n - 1 < static_cast<int>(Levels.size()) ? Levels[n - 1] : nullptr;
        GameObject* lock =
            n - 1 < static_cast<int>(Levellocks.size()) ? Levellocks[n - 1] : nullptr;
        if (button) button->interactable = open;
        // The locks of levels 14 and 24 are only ever hidden here, never shown.
        const bool show_only_hides = n == 13 || n == 23;
        if (open || !show_only_hides) set_active(lock, !open);
        if (n == 17 && open) log().write("e121212");
    }
}

// The level goes into the store first, since the loading sequence passes no level number on to the
// scene it loads.
void LevelSelection::choose_level(int level) {
    store().set_int(keys::Level, level);
    start_sequence(LoadingPanel());
}

// The waits add up to 3 seconds (0.2 + 2.5 + 0.3) before the scene load begins. The ad service is
// fetched again after a wait rather than kept, and a null one skips the banner but not the
// loading.
Sequence LevelSelection::LoadingPanel() {
    Plugins_Initilization::Show_Admob_Interstitial(engine());
    AdMobBridge* admob = engine().services().admob;
    if (admob) admob->remove_banner("bannerLevelSelect");
    set_active(loadingscreen, true);
    co_await wait(0.2);
    if ((admob = engine().services().admob)) {
        const BannerSize m = AdMobBridge::kMediumRectangle;
        admob->show_banner("bannerLoading1", m.width, m.height, AdMobBridge::kTopLeft, 0);
    }
    co_await wait(2.5);
    if ((admob = engine().services().admob)) admob->remove_banner("bannerLoading1");
    co_await wait(0.3);
    scenes().load_async("NewMainScene");
}

void LevelSelection::BacktoMain() {
    Plugins_Initilization::Remove_Admob_Banner_StartLoading(engine());
    if (AdMobBridge* admob = engine().services().admob) admob->remove_banner("bannerLevelSelect");
    // PlayGame::start reads this to open the garage panel directly instead of its loading screen.
    levelSelectionBack = true;
    scenes().load("MainMenu");
}

}  // namespace qv
