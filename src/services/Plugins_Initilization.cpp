/*
 * Gathers the ad, leaderboard and achievement calls in static functions that take the engine, look
 * up what they need there and do nothing when it is missing. Banners go to AdMob under short fixed
 * names, which pair each show with its remove. The interstitial helpers report whether an ad was
 * shown, and this lets Level_Complete_Failed_Pause go through the networks in a chosen order.
 * Leaderboards and the achievement list are left to the first GPGDemo in the scenes. A second set
 * of overloads, without an engine, forwards to the first set with the current one.
 */
#include "services/Plugins_Initilization.h"

#include <array>
#include <utility>

#include "platform/ads/AdMobBridge.h"
#include "platform/ads/Heyzap.h"
#include "platform/ads/VidoraNetwork.h"
#include "platform/app/Engine.h"
#include "platform/social/PlayGames.h"
#include "services/GPGDemo.h"
#include "services/Plugins.h"

namespace qv {

namespace {

// The common path of the banner functions. The name is the banner's identity: remove_banner must
// be given the same text to take this one down.
void show_banner(Engine& engine, const char* name, std::int32_t w, std::int32_t h,
                 std::int32_t position) {
    if (AdMobBridge* a = engine.services().admob) a->show_banner(name, w, h, position, 0);
}

void remove_banner(Engine& engine, const char* name) {
    if (AdMobBridge* a = engine.services().admob) a->remove_banner(name);
}

// Shows the network's ad when it has one and does that network's follow-up; false when it had
// nothing ready.
bool try_admob(Engine& engine) {
    AdMobBridge* a = engine.services().admob;
    // A missing service counts the same as one with no ad ready, so a caller with a list of
    // networks simply moves on to the next.
    if (!a || !a->interstitial_ready()) return false;
    a->show_interstitial();
    // An interstitial can be shown once, so the next one is requested at once to have time to load
    // before it is wanted.
    a->request_interstitial();
    return true;
}

bool try_vidora(Engine& engine) {
    VidoraNetwork* v = engine.services().vidora;
    if (!v || !v->ready()) return false;
    // Nothing is requested afterwards here, unlike for AdMob and Heyzap.
    v->show();
    return true;
}

bool try_heyzap(Engine& engine) {
    Heyzap* h = engine.services().heyzap;
    if (!h || !h->interstitial_available()) return false;
    h->show_interstitial();
    h->fetch_interstitial();
    return true;
}

GPGDemo* first_gpg_demo(Engine& engine) {
    // Searched for again on each call and not kept, since a scene change can remove the object.
    // The result is null when there is none, and the callers test for that.
    return engine.scenes().find_first<GPGDemo>();
}

// The engine-less forms are the toolbox as it is called from outside any scene.
Engine& running_engine() {
    // This gives a reference, not a pointer, so the engine-less forms can be used only while there
    // is a current engine.
    return Engine::current();
}

}  // namespace

// Makes operations callable by name, for example from a button. Only functions that need nothing
// but the engine fit the Operation type, so those taking a size, a priority order or an
// achievement number are not bound. The removers of the loading, pause, complete and failed
// banners would fit but are not in the table, so they can be reached from code only.
Plugins_Initilization::Plugins_Initilization() {
    using Operation = void (*)(Engine&);
    // Each of these functions also has an overload without arguments; the Operation type in the
    // pair is what selects the one that takes an engine.
    static const std::pair<const char*, Operation> operations[] = {
        {"Show_Admob_Interstitial", &Plugins_Initilization::Show_Admob_Interstitial},
        {"Show_Vidora_Interstital", &Plugins_Initilization::Show_Vidora_Interstital},
        {"Show_HeyZap_Interstitial", &Plugins_Initilization::Show_HeyZap_Interstitial},
        {"Remove_GamePlay_Banner", &Plugins_Initilization::Remove_GamePlay_Banner},
        {"Show_LeaderBoard_1", &Plugins_Initilization::Show_LeaderBoard_1},
        {"Show_LeaderBoard_2", &Plugins_Initilization::Show_LeaderBoard_2},
        {"Show_LeaderBoard_3", &Plugins_Initilization::Show_LeaderBoard_3},
        {"Show_LeaderBoard_4", &Plugins_Initilization::Show_LeaderBoard_4},
        {"Show_Achievement", &Plugins_Initilization::Show_Achievement},
        {"ShowAdmobBanner_TopLeftRight_StartLoading",
         &Plugins_Initilization::ShowAdmobBanner_TopLeftRight_StartLoading},
        {"RemoveBanner_TopLeftRight_StartLoading",
         &Plugins_Initilization::RemoveBanner_TopLeftRight_StartLoading},
    };
    for (const auto& [name, operation] : operations) bind_static(name, operation);
}

// This pair and the five after it differ only in the name they pass on. A new pair needs a name of
// its own, or its remover would address another screen's banner.
void Plugins_Initilization::Show_GamePlay_Banner(Engine& engine, std::int32_t w, std::int32_t h,
                                                 std::int32_t p) {
    show_banner(engine, "GP", w, h, p);
}
void Plugins_Initilization::Remove_GamePlay_Banner(Engine& engine) {
    remove_banner(engine, "GP");
}
void Plugins_Initilization::Show_Admob_Banner_StartLoading(Engine& engine, std::int32_t w,
                                                           std::int32_t h, std::int32_t p) {
    show_banner(engine, "LS", w, h, p);
}
void Plugins_Initilization::Remove_Admob_Banner_StartLoading(Engine& engine) {
    remove_banner(engine, "LS");
}
void Plugins_Initilization::Show_Admob_Banner_FinalLoading(Engine& engine, std::int32_t w,
                                                           std::int32_t h, std::int32_t p) {
    show_banner(engine, "LF", w, h, p);
}
void Plugins_Initilization::Remove_Admob_Banner_FinalLoading(Engine& engine) {
    remove_banner(engine, "LF");
}
void Plugins_Initilization::Show_Pause_Banner(Engine& engine, std::int32_t w, std::int32_t h,
                                              std::int32_t p) {
    show_banner(engine, "P", w, h, p);
}
void Plugins_Initilization::Remove_Pause_Banner(Engine& engine) {
    remove_banner(engine, "P");
}
void Plugins_Initilization::Show_Complete_Banner(Engine& engine, std::int32_t w, std::int32_t h,
                                                 std::int32_t p) {
    show_banner(engine, "C", w, h, p);
}
void Plugins_Initilization::Remove_Complete_Banner(Engine& engine) {
    remove_banner(engine, "C");
}
void Plugins_Initilization::Show_Failed_Banner(Engine& engine, std::int32_t w, std::int32_t h,
                                               std::int32_t p) {
    show_banner(engine, "F", w, h, p);
}
void Plugins_Initilization::Remove_Failed_Banner(Engine& engine) {
    remove_banner(engine, "F");
}

// Puts up two banners of the same size together, one in each top corner. They need separate names
// to exist side by side, and the remover below has to name both.
void Plugins_Initilization::ShowAdmobBanner_TopLeftRight_StartLoading(Engine& engine) {
    const BannerSize m = AdMobBridge::kMediumRectangle;
    show_banner(engine, "TLS", m.width, m.height, AdMobBridge::kTopLeft);
    show_banner(engine, "TRS", m.width, m.height, AdMobBridge::kTopRight);
}

void Plugins_Initilization::RemoveBanner_TopLeftRight_StartLoading(Engine& engine) {
    remove_banner(engine, "TLS");
    remove_banner(engine, "TRS");
}

// The helper's result is dropped: with no ad ready nothing is shown and no other network is tried.
// Level_Complete_Failed_Pause is the form with a fallback.
void Plugins_Initilization::Show_Admob_Interstitial(Engine& engine) {
    try_admob(engine);
}
void Plugins_Initilization::Show_Vidora_Interstital(Engine& engine) {
    try_vidora(engine);
}
void Plugins_Initilization::Show_HeyZap_Interstitial(Engine& engine) {
    try_heyzap(engine);
}

// Tries the networks in the order of the three letters, where U is Vidora, H is Heyzap and A is
// AdMob, and stops at the first that shows an ad. For "H", "A", "U" with nothing ready at Heyzap,
// AdMob is asked next, and if it shows an ad Vidora is not asked at all.
void Plugins_Initilization::Level_Complete_Failed_Pause(Engine& engine, std::string_view first,
                                                        std::string_view second,
                                                        std::string_view third) {
    using Try = bool (*)(Engine&);
    struct Order {
        std::array<const char*, 3> letters;
        std::array<Try, 3> networks;
    };
    // All six orders of the three letters are listed. A repeated letter, a small letter or any
    // other text matches no row, and the call then shows nothing.
    static const Order orders[] = {
        {{"U", "H", "A"}, {try_vidora, try_heyzap, try_admob}},
        {{"U", "A", "H"}, {try_vidora, try_admob, try_heyzap}},
        {{"H", "U", "A"}, {try_heyzap, try_vidora, try_admob}},
        {{"H", "A", "U"}, {try_heyzap, try_admob, try_vidora}},
        {{"A", "U", "H"}, {try_admob, try_vidora, try_heyzap}},
        {{"A", "H", "U"}, {try_admob, try_heyzap, try_vidora}},
    };
    for (const Order& o : orders) {
        if (first != o.letters[0] || second != o.letters[1] || third != o.letters[2]) continue;
        for (Try t : o.networks) {
            // Returning on the first success keeps it to one ad a call.
            if (t(engine)) return;
        }
        // The order was found but no network had an ad. No other row can match the same letters,
        // so the search ends here.
        return;
    }
}

// The leaderboard functions pass on only which board is wanted; finding its identifier is left to
// GPGDemo. Without such an object in the scenes the call has no effect.
void Plugins_Initilization::Show_LeaderBoard_1(Engine& engine) {
    if (GPGDemo* g = first_gpg_demo(engine)) g->OnShowLeaderBoard1();
}
void Plugins_Initilization::Show_LeaderBoard_2(Engine& engine) {
    if (GPGDemo* g = first_gpg_demo(engine)) g->OnShowLeaderBoard2();
}
void Plugins_Initilization::Show_LeaderBoard_3(Engine& engine) {
    if (GPGDemo* g = first_gpg_demo(engine)) g->OnShowLeaderBoard3();
}
void Plugins_Initilization::Show_LeaderBoard_4(Engine& engine) {
    if (GPGDemo* g = first_gpg_demo(engine)) g->OnShowLeaderBoard4();
}
void Plugins_Initilization::Show_Achievement(Engine& engine) {
    if (GPGDemo* g = first_gpg_demo(engine)) g->OnShowAchievements();
}

// Reports an achievement as fully reached. This goes straight to Play Games and not through
// GPGDemo, so it needs a Plugins object for the identifier as well as the service itself.
void Plugins_Initilization::UnlockAchievement(Engine& engine, std::int32_t number) {
    // Plugins answers a number outside 1 to 5 with empty text; stopping here keeps an empty
    // identifier from being reported.
    if (number < 1 || number > 5) return;
    const Plugins* p = engine.scenes().find_first<Plugins>();
    PlayGames* pg = engine.services().play_games;
    // The 100.0 is a percentage, so the achievement is complete in one step. The callback ignores
    // the outcome, and nothing here tries again.
    if (p && pg) pg->report_achievement(p->achievement_id(number), 100.0, [](bool) {});
}

// From here on come the engine-less overloads. Each adds running_engine() as the first argument
// and leaves the work to its namesake above, so a change of behaviour belongs there. That argument
// also selects the other overload; without it the function would call itself without end.
void Plugins_Initilization::Show_GamePlay_Banner(std::int32_t width, std::int32_t height,
                                                 std::int32_t Position) {
    Show_GamePlay_Banner(running_engine(), width, height, Position);
}
void Plugins_Initilization::Remove_GamePlay_Banner() {
    Remove_GamePlay_Banner(running_engine());
}
void Plugins_Initilization::Show_Admob_Banner_StartLoading(std::int32_t width, std::int32_t height,
                                                           std::int32_t Position) {
    Show_Admob_Banner_StartLoading(running_engine(), width, height, Position);
}
void Plugins_Initilization::Remove_Admob_Banner_StartLoading() {
    Remove_Admob_Banner_StartLoading(running_engine());
}
void Plugins_Initilization::Show_Admob_Banner_FinalLoading(std::int32_t width, std::int32_t height,
                                                           std::int32_t Position) {
    Show_Admob_Banner_FinalLoading(running_engine(), width, height, Position);
}
void Plugins_Initilization::Remove_Admob_Banner_FinalLoading() {
    Remove_Admob_Banner_FinalLoading(running_engine());
}
void Plugins_Initilization::Show_Pause_Banner(std::int32_t width, std::int32_t height,
                                              std::int32_t Position) {
    Show_Pause_Banner(running_engine(), width, height, Position);
}
void Plugins_Initilization::Remove_Pause_Banner() {
    Remove_Pause_Banner(running_engine());
}
void Plugins_Initilization::Show_Complete_Banner(std::int32_t width, std::int32_t height,
                                                 std::int32_t Position) {
    Show_Complete_Banner(running_engine(), width, height, Position);
}
void Plugins_Initilization::Remove_Complete_Banner() {
    Remove_Complete_Banner(running_engine());
}
void Plugins_Initilization::Show_Failed_Banner(std::int32_t width, std::int32_t height,
                                               std::int32_t Position) {
    Show_Failed_Banner(running_engine(), width, height, Position);
}
void Plugins_Initilization::Remove_Failed_Banner() {
    Remove_Failed_Banner(running_engine());
}
void Plugins_Initilization::ShowAdmobBanner_TopLeftRight_StartLoading() {
    ShowAdmobBanner_TopLeftRight_StartLoading(running_engine());
}
void Plugins_Initilization::RemoveBanner_TopLeftRight_StartLoading() {
    RemoveBanner_TopLeftRight_StartLoading(running_engine());
}
void Plugins_Initilization::Show_Admob_Interstitial() {
    Show_Admob_Interstitial(running_engine());
}
void Plugins_Initilization::Show_Vidora_Interstital() {
    Show_Vidora_Interstital(running_engine());
}
void Plugins_Initilization::Show_HeyZap_Interstitial() {
    Show_HeyZap_Interstitial(running_engine());
}
void Plugins_Initilization::Level_Complete_Failed_Pause(std::string_view First_Priority,
                                                        std::string_view Second_Priority,
                                                        std::string_view Third_Priority) {
    // The letters are only compared during the call and not kept, so views of temporary strings
    // will do.
    Level_Complete_Failed_Pause(running_engine(), First_Priority, Second_Priority, Third_Priority);
}
void Plugins_Initilization::Show_LeaderBoard_1() {
    Show_LeaderBoard_1(running_engine());
}
void Plugins_Initilization::Show_LeaderBoard_2() {
    Show_LeaderBoard_2(running_engine());
}
void Plugins_Initilization::Show_LeaderBoard_3() {
    Show_LeaderBoard_3(running_engine());
}
void Plugins_Initilization::Show_LeaderBoard_4() {
    Show_LeaderBoard_4(running_engine());
}
void Plugins_Initilization::Show_Achievement() {
    Show_Achievement(running_engine());
}
void Plugins_Initilization::UnlockAchievement(std::int32_t Achievement_Number) {
    // The engine form checks the range, so a number outside 1 to 5 is dropped there.
    UnlockAchievement(running_engine(), Achievement_Number);
}

}  // namespace qv
