#pragma once

#include <cstdint>
#include <string_view>

#include "platform/scene/Component.h"

namespace qv {

class Engine;

// The ad toolbox: named banners, one interstitial operation per network, the three-letter
// priority fallback, and the Play Games shortcuts. Every operation is class-wide and returns at
// once; a network with nothing ready is skipped silently. Each acts on the services and scenes of
// the engine it is given (a button's, that of the engine its component runs in).
class Plugins_Initilization : public Component {
public:
    // Placed in a scene, its operations without arguments can be bound to buttons.
    Plugins_Initilization();

    // Banners: width and height as the caller gives them, position codes 1..9, margin 0.
    static void Show_GamePlay_Banner(Engine& engine, std::int32_t width, std::int32_t height,
                                     std::int32_t Position);
    static void Remove_GamePlay_Banner(Engine& engine);
    static void Show_Admob_Banner_StartLoading(Engine& engine, std::int32_t width,
                                               std::int32_t height, std::int32_t Position);
    static void Remove_Admob_Banner_StartLoading(Engine& engine);
    static void Show_Admob_Banner_FinalLoading(Engine& engine, std::int32_t width,
                                               std::int32_t height, std::int32_t Position);
    static void Remove_Admob_Banner_FinalLoading(Engine& engine);
    static void Show_Pause_Banner(Engine& engine, std::int32_t width, std::int32_t height,
                                  std::int32_t Position);
    static void Remove_Pause_Banner(Engine& engine);
    static void Show_Complete_Banner(Engine& engine, std::int32_t width, std::int32_t height,
                                     std::int32_t Position);
    static void Remove_Complete_Banner(Engine& engine);
    static void Show_Failed_Banner(Engine& engine, std::int32_t width, std::int32_t height,
                                   std::int32_t Position);
    static void Remove_Failed_Banner(Engine& engine);
    static void ShowAdmobBanner_TopLeftRight_StartLoading(Engine& engine);
    static void RemoveBanner_TopLeftRight_StartLoading(Engine& engine);

    static void Show_Admob_Interstitial(Engine& engine);
    static void Show_Vidora_Interstital(Engine& engine);
    static void Show_HeyZap_Interstitial(Engine& engine);
    // Tries the networks in the order of the letters "A" (AdMob), "U" (Vidora), "H" (Heyzap),
    // each exactly once and in capitals; any other combination shows nothing.
    static void Level_Complete_Failed_Pause(Engine& engine, std::string_view First_Priority,
                                            std::string_view Second_Priority,
                                            std::string_view Third_Priority);

    static void Show_LeaderBoard_1(Engine& engine);
    static void Show_LeaderBoard_2(Engine& engine);
    static void Show_LeaderBoard_3(Engine& engine);
    static void Show_LeaderBoard_4(Engine& engine);
    static void Show_Achievement(Engine& engine);
    static void UnlockAchievement(Engine& engine, std::int32_t Achievement_Number);

    // The same on the running engine, for callers outside any scene (a test's).
    static void Show_GamePlay_Banner(std::int32_t width, std::int32_t height,
                                     std::int32_t Position);
    static void Remove_GamePlay_Banner();
    static void Show_Admob_Banner_StartLoading(std::int32_t width, std::int32_t height,
                                               std::int32_t Position);
    static void Remove_Admob_Banner_StartLoading();
    static void Show_Admob_Banner_FinalLoading(std::int32_t width, std::int32_t height,
                                               std::int32_t Position);
    static void Remove_Admob_Banner_FinalLoading();
    static void Show_Pause_Banner(std::int32_t width, std::int32_t height, std::int32_t Position);
    static void Remove_Pause_Banner();
    static void Show_Complete_Banner(std::int32_t width, std::int32_t height,
                                     std::int32_t Position);
    static void Remove_Complete_Banner();
    static void Show_Failed_Banner(std::int32_t width, std::int32_t height, std::int32_t Position);
    static void Remove_Failed_Banner();
    static void ShowAdmobBanner_TopLeftRight_StartLoading();
    static void RemoveBanner_TopLeftRight_StartLoading();
    static void Show_Admob_Interstitial();
    static void Show_Vidora_Interstital();
    static void Show_HeyZap_Interstitial();
    static void Level_Complete_Failed_Pause(std::string_view First_Priority,
                                            std::string_view Second_Priority,
                                            std::string_view Third_Priority);
    static void Show_LeaderBoard_1();
    static void Show_LeaderBoard_2();
    static void Show_LeaderBoard_3();
    static void Show_LeaderBoard_4();
    static void Show_Achievement();
    static void UnlockAchievement(std::int32_t Achievement_Number);
};

}  // namespace qv
