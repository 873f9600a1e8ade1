#pragma once

#include <functional>

namespace qv {

class AdMobBridge;
class VidoraNetwork;
class Heyzap;
class PlayGames;
class JavaBridge;
class Haptics;

// The outside services the game talks to, each behind its interface in platform/. The desktop
// build points them at simulated services; tests point them at recording doubles. Any of them may
// be absent (null), and the game then skips the call.
struct Services {
    AdMobBridge* admob = nullptr;
    VidoraNetwork* vidora = nullptr;
    Heyzap* heyzap = nullptr;
    PlayGames* play_games = nullptr;
    JavaBridge* java = nullptr;
    Haptics* haptics = nullptr;
    // Whether a full-screen ad is on screen now (it takes every tap); empty: never.
    std::function<bool()> full_screen_ad;
};

}  // namespace qv
