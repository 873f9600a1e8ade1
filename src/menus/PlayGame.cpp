/*
 * Runs the main menu, from its loading screen through the panels to the choice and unlocking of
 * cars. Button methods mostly switch panels and fire animation triggers, and car browsing comes
 * from CarPicker, which calls back into leaving_car and showing_car. Cash, unlock marks and the
 * video count live in the store, and update() copies the cash to the screen. A finished video only
 * raises UnlockVideoStatus; the next update() counts it and clears the flag.
 */
#include "menus/PlayGame.h"

#include "menus/LevelSelection.h"
#include "platform/ads/AdMobBridge.h"
#include "platform/ads/VidoraNetwork.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Listeners.h"
#include "platform/ui/Widgets.h"
#include "services/Plugins_Initilization.h"
#include "settings/StoreLinks.h"
#include "state/SaveKeys.h"

namespace qv {

namespace {

// An unset animator is skipped, so a panel without one still opens and closes.
void fire(Animator* anim, const char* trigger) {
    if (anim) anim->set_trigger(trigger);
}

void set_text(Text* t, std::string text) {
    if (t) t->text = std::move(text);
}

}  // namespace

PlayGame::PlayGame() {
    bind("Play", &PlayGame::Play);
    bind("ClickBeginer", &PlayGame::ClickBeginer);
    bind("ClickAdv", &PlayGame::ClickAdv);
    bind("ClickExp", &PlayGame::ClickExp);
    bind("ClickBackbtn", &PlayGame::ClickBackbtn);
    bind("Setting", &PlayGame::Setting);
    bind("SettingbackBtn", &PlayGame::SettingbackBtn);
    bind("Exitbtn", &PlayGame::Exitbtn);
    bind("Exitback", &PlayGame::Exitback);
    bind("Exit", &PlayGame::Exit);
    bind("Rateus", &PlayGame::Rateus);
    bind("Ratebackbtn", &PlayGame::Ratebackbtn);
    bind("More", &PlayGame::More);
    bind("NextCharacter", &PlayGame::NextCharacter);
    bind("PreviousCharacter", &PlayGame::PreviousCharacter);
    bind("SelectCharcter", &PlayGame::SelectCharcter);
    bind("UnlockCharacter", &PlayGame::UnlockCharacter);
    bind("cashPanelOff", &PlayGame::cashPanelOff);
    bind("watchVideoUnlockCarPanel", &PlayGame::watchVideoUnlockCarPanel);
    bind("closeVideoUnlockCarPanel", &PlayGame::closeVideoUnlockCarPanel);
    bind("UnlockCarWatchAdBtnClick", &PlayGame::UnlockCarWatchAdBtnClick);
}

// A car counts as unlocked when its key holds its own number: car 3 needs a 3 there, and a 1 would
// not do. buy_car and the video reward both write the mark in this form.
bool PlayGame::car_unlocked(const SettingsStore& store, int n) {
    return store.get_int(keys::picker_unlock(n)) == n;
}

void PlayGame::start() {
    UnlockVideoStatus = 0;
    clock().set_time_scale(1.0f);
    try {
        // Coming back from the level selection skips the loading screen and its ads and goes
        // straight to the garage panel. The flag is not cleared here but by LevelSelection::start.
        if (LevelSelection::levelSelectionBack) {
            require(mainloading, "mainloading").set_active(false);
            require(mainpanel, "mainpanel").set_active(false);
            require(GaragePanel, "GaragePanel").set_active(true);
            require(CameraAnim, "CameraAnim").set_trigger("startcam");
        } else {
            require(mainloading, "mainloading").set_active(true);
            require(mainpanel, "mainpanel").set_active(false);
            start_sequence(Loading());
        }
    } catch (const MissingReference&) {
        // The panels keep their scene state; the rest of the start goes on.
    }
    set_text(score, std::to_string(store().get_int(keys::Score)));
    // With all four lockable cars open there is nothing left for videos to unlock, so the offer is
    // hidden.
    if (car_unlocked(store(), 1) && car_unlocked(store(), 2) && car_unlocked(store(), 3) &&
        car_unlocked(store(), 4)) {
        set_active(btn_watchVideoToUCar, false);
    }
}

// The main panel appears after 3.3 seconds at the earliest (0.5 + 2.5 + 0.3), and later if the
// shaders are not ready by then. The banner is taken down before that last wait for the shaders.
Sequence PlayGame::Loading() {
    co_await wait(0.5);
    Plugins_Initilization::Show_Admob_Banner_StartLoading(engine(), 500, 280, 1);
    Plugins_Initilization::Show_Admob_Interstitial(engine());
    co_await wait(2.5);
    Plugins_Initilization::Remove_Admob_Banner_StartLoading(engine());
    co_await wait(0.3);
    // The menu's world shows once the renderer has its shaders ready (on a slow device that can
    // take longer than the screen's own time); a wait of 0 is one frame.
    while (engine().app().shaders_ready < 1.0f) co_await wait(0.0);
    set_active(mainloading, false);
    set_active(mainpanel, true);
}

void PlayGame::update() {
    set_text(score, std::to_string(store().get_int(keys::Score)));
    // Each finished video is counted once, because the flag goes back to 0 at the end of this
    // block.
    if (UnlockVideoStatus == 1) {
        store().set_int(keys::TotalVideosUnlockCar,
                        store().get_int(keys::TotalVideosUnlockCar) + 1);
        set_text(WatchVideoCOuntUC, video_count_text());
        // The 15th video raises the count from 14 to 15 and unlocks cars 1 to 4 together. The
        // count is not reset, and the comparison also holds for any higher value.
        if (store().get_int(keys::TotalVideosUnlockCar) >= kVideosToUnlockAll) {
            for (int n = 1; n <= 4; ++n) store().set_int(keys::picker_unlock(n), n);
            set_active(UnlockButton, false);
            set_active(btn_watchVideoToUCar, false);
        }
        // The video panel closes after each counted video, whether or not it brought the unlock.
        set_active(UnlockAllCarVideoPanel, false);
        UnlockVideoStatus = 0;
    }
}

std::string PlayGame::video_count_text() const {
    return std::to_string(store().get_int(keys::TotalVideosUnlockCar)) + " / 15";
}

void PlayGame::Play() {
    scenes().load_async("Garage");
}

// levelmode is static, so it outlasts this scene: LevelSelection::choose_panel reads it later, and
// mode 1 opens its Advancepanel.
void PlayGame::choose_difficulty(std::int32_t mode) {
    levelmode = mode;
    set_active(mainpanel, false);
    set_active(GaragePanel, true);
    fire(CameraAnim, "startcam");
}

void PlayGame::ClickBackbtn() {
    set_active(mainpanel, true);
    set_active(GaragePanel, false);
    fire(CameraAnim, "returncam");
}

void PlayGame::Setting() {
    set_active(SettingPanelObj, true);
    fire(SettingPanel, "settingStart");
}

void PlayGame::SettingbackBtn() {
    fire(SettingPanel, "settingBack");
    start_sequence(SettingPanelOff());
}

Sequence PlayGame::SettingPanelOff() {
    co_await wait(0.91);
    set_active(SettingPanelObj, false);
}

void PlayGame::Exitbtn() {
    Plugins_Initilization::Show_Admob_Interstitial(engine());
    set_active(ExitPanelObj, true);
    fire(ExitPanel, "exitstart");
}

void PlayGame::Exitback() {
    fire(ExitPanel, "exitback");
    start_sequence(ExitPanelOff());
}

// Waits for the "exitback" animation in the same way as SettingPanelOff does for its own.
Sequence PlayGame::ExitPanelOff() {
    co_await wait(0.8);
    set_active(ExitPanelObj, false);
}

void PlayGame::Exit() {
    engine().app().quit();
}

void PlayGame::Rateus() {
    engine().app().open_link(store_link(store_host, kGamePagePath, package_id));
}

void PlayGame::Ratebackbtn() {
    fire(RatePanel, "rateback");
}

void PlayGame::More() {
    engine().app().open_link(store_link(store_host, kMakerPagePath, developer_name));
}

// Switches off the animators of all cars, not just the one leaving, so that after showing_car only
// the car on show is animated.
void PlayGame::leaving_car(int /*n*/) {
    for (GameObject* car : Car) {
        if (Animator* a = car ? car->get<Animator>() : nullptr) a->set_enabled(false);
    }
}

// Called by step_car before the model is activated, so its animator is already on when it appears.
// The cash and video offers show only for a locked car.
void PlayGame::showing_car(int n, bool unlocked) {
    if (GameObject* car = entry(Car, n)) {
        if (Animator* a = car->get<Animator>()) a->set_enabled(true);
    }
    set_active(UnlockButton, !unlocked);
    set_active(btn_watchVideoToUCar, !unlocked);
}

void PlayGame::UnlockCharacter() {
    const std::int32_t cash = store().get_int(keys::Score);
    // The range test stands before the price lookup and keeps the index inside kPrices. Car 3
    // costs 6000: with exactly 6000 the purchase goes through and leaves 0, with 5999 the
    // less-cash panel opens.
    if (i >= 1 && i <= 4 && cash >= kPrices[i]) {
        buy_car(cash, kPrices[i]);
    } else {
        set_active(lesscashPanel, true);
    }
}

void PlayGame::cashPanelOff() {
    set_active(lesscashPanel, false);
}

void PlayGame::watchVideoUnlockCarPanel() {
    // The text is written before the panel opens, because update() refreshes it only when a video
    // has been counted.
    set_text(WatchVideoCOuntUC, video_count_text());
    set_active(lesscashPanel, false);
    set_active(UnlockAllCarVideoPanel, true);
}

void PlayGame::closeVideoUnlockCarPanel() {
    set_active(UnlockAllCarVideoPanel, false);
}

// Vidora is tried first, and AdMob only when Vidora is absent or has no video ready. If neither
// has one, the click does nothing visible. After an AdMob video is shown, the next one is
// requested at once.
void PlayGame::UnlockCarWatchAdBtnClick() {
    Services& s = engine().services();
    if (s.vidora) {
        s.vidora->initialise(vidora_game_id, false);
        if (s.vidora->ready("rewardedVideo")) {
            // The video may end after the menu is gone; the listener then does nothing.
            s.vidora->show("rewardedVideo", Listener<VideoResult>(*this, [this](VideoResult r) {
                               HandleShowResult1(r);
                           }));
            return;
        }
    }
    if (s.admob && s.admob->rewarded_ready()) {
        s.admob->show_rewarded();
        s.admob->request_rewarded(admob_rewarded_unit);
    }
}

// Any result other than finished leaves the flag alone, so a video that was not watched to the end
// is not counted. The store and the panels are left to update().
void PlayGame::HandleShowResult1(VideoResult result) {
    if (result == VideoResult::finished) UnlockVideoStatus = 1;
}

}  // namespace qv
