#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menus/CarPicker.h"
#include "platform/ads/VideoResult.h"

namespace qv {

class Animator;
class GameObject;
class Text;

// The main menu: loading screen with ads, main panel, settings and exit prompts, store links,
// and the car panel where cars are browsed, unlocked with cash or by rewarded videos, and picked.
class PlayGame : public CarPicker {
public:
    static inline std::int32_t levelmode = 0;  // difficulty: 0 beginner, 1 advanced, 2 expert

    // Car prices of this panel, by car number 1..4 (car 0 is always available).
    static constexpr std::int32_t kPrices[5] = {0, 2000, 4000, 6000, 8000};
    static constexpr std::int32_t kVideosToUnlockAll = 15;

    // Set by the scene set-up.
    GameObject* mainloading = nullptr;
    GameObject* mainpanel = nullptr;
    GameObject* GaragePanel = nullptr;
    GameObject* ExitPanelObj = nullptr;
    GameObject* SettingPanelObj = nullptr;
    Animator* CameraAnim = nullptr;    // "startcam", "returncam"
    Animator* RatePanel = nullptr;     // "rateback"
    Animator* SettingPanel = nullptr;  // "settingStart", "settingBack"
    Animator* ExitPanel = nullptr;     // "exitstart", "exitback"
    // The car picker's Car are 5 car models, each with its own Animator.
    GameObject* btn_watchVideoToUCar = nullptr;
    GameObject* lesscashPanel = nullptr;
    GameObject* UnlockAllCarVideoPanel = nullptr;
    Text* WatchVideoCOuntUC = nullptr;
    std::int32_t UnlockVideoStatus = 0;  // 1 = a finished video waits to be counted

    // Settings of the scene set-up: store links and ad identifiers.
    std::string store_host;
    std::string package_id;
    std::string developer_name;
    std::string vidora_game_id;
    std::string admob_rewarded_unit;

    PlayGame();
    void start() override;
    void update() override;

    void Play();
    void ClickBeginer() { choose_difficulty(0); }
    void ClickAdv() { choose_difficulty(1); }
    void ClickExp() { choose_difficulty(2); }
    void ClickBackbtn();
    void Setting();
    void SettingbackBtn();
    void Exitbtn();
    void Exitback();
    void Exit();
    void Rateus();
    void Ratebackbtn();
    void More();

    void UnlockCharacter();
    void cashPanelOff();
    void watchVideoUnlockCarPanel();
    void closeVideoUnlockCarPanel();
    void UnlockCarWatchAdBtnClick();
    void HandleShowResult1(VideoResult result);

    static bool car_unlocked(const class SettingsStore& store, int n);

private:
    Sequence Loading();
    Sequence SettingPanelOff();
    Sequence ExitPanelOff();
    void choose_difficulty(std::int32_t mode);
    void leaving_car(int n) override;
    void showing_car(int n, bool unlocked) override;
    std::string video_count_text() const;
};

}  // namespace qv
