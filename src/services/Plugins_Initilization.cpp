/*
 * Offers the ads and Play Games to the rest of the game as static calls, so a caller needs no
 * object of this class. Services and scene objects are looked up afresh on each call, and a
 * missing one turns the call into nothing. Banner operations go through two helpers keyed by name,
 * and interstitials through one try function per network, which the priority fallback also uses.
 * Leaderboard and achievement screens are passed on to the first GPGDemo found, while unlocking an
 * achievement goes straight to Play Games with an id from Plugins.
 */
#include "services/Plugins_Initilization.h"

#include <array>

#include "platform/ads/AdMobBridge.h"
#include "platform/ads/Heyzap.h"
#include "platform/ads/VidoraNetwork.h"
#include "platform/app/Engine.h"
#include "platform/social/PlayGames.h"
#include "services/GPGDemo.h"
#include "services/Plugins.h"

namespace qv {

namespace {

Services& services() {
    return Engine::current().services();
}

// The name is the banner's key: remove_banner must get the same text that was used here to show
// it. The last argument is the margin, fixed at 0.
void show_banner(const char* name, std::int32_t w, std::int32_t h, std::int32_t position) {
    if (AdMobBridge* a = services().admob) a->show_banner(name, w, h, position, 0);
}

void remove_banner(const char* name) {
    if (AdMobBridge* a = services().admob) a->remove_banner(name);
}

// Shows the network's ad when it has one and does that network's follow-up; false when it had
// nothing ready.
bool try_admob() {
    AdMobBridge* a = services().admob;
    if (!a || !a->interstitial_ready()) return false;
    a->show_interstitial();
    // The shown ad is used up, so the next one is requested at once; without this,
    // interstitial_ready() would have nothing new to report on a later call.
    a->request_interstitial();
    return true;
}

// Unlike the other two, this network gets no request for a next ad after showing.
bool try_vidora() {
    VidoraNetwork* v = services().vidora;
    if (!v || !v->ready()) return false;
    v->show();
    return true;
}

bool try_heyzap() {
    Heyzap* h = services().heyzap;
    if (!h || !h->interstitial_available()) return false;
    h->show_interstitial();
    // Fetches the replacement straight away, as awake() in Plugins did for the first ad.
    h->fetch_interstitial();
    return true;
}

// Null when no GPGDemo is found, in which case the shortcuts below do nothing.
GPGDemo* first_gpg_demo() {
    return Engine::current().scenes().find_first<GPGDemo>();
}

}  // namespace

// Only operations without arguments are bound here; the banner calls that take a size and
// position, the priority fallback and UnlockAchievement can be reached from code only.
Plugins_Initilization::Plugins_Initilization() {
    bind_static("Show_Admob_Interstitial", &Plugins_Initilization::Show_Admob_Interstitial);
    bind_static("Show_Vidora_Interstital", &Plugins_Initilization::Show_Vidora_Interstital);
    bind_static("Show_HeyZap_Interstitial", &Plugins_Initilization::Show_HeyZap_Interstitial);
    bind_static("Remove_GamePlay_Banner", &Plugins_Initilization::Remove_GamePlay_Banner);
    bind_static("Show_LeaderBoard_1", &Plugins_Initilization::Show_LeaderBoard_1);
    bind_static("Show_LeaderBoard_2", &Plugins_Initilization::Show_LeaderBoard_2);
    bind_static("Show_LeaderBoard_3", &Plugins_Initilization::Show_LeaderBoard_3);
    bind_static("Show_LeaderBoard_4", &Plugins_Initilization::Show_LeaderBoard_4);
    bind_static("Show_Achievement", &Plugins_Initilization::Show_Achievement);
    bind_static("ShowAdmobBanner_TopLeftRight_StartLoading",
                &Plugins_Initilization::ShowAdmobBanner_TopLeftRight_StartLoading);
    bind_static("RemoveBanner_TopLeftRight_StartLoading",
                &Plugins_Initilization::RemoveBanner_TopLeftRight_StartLoading);
}

void Plugins_Initilization::Show_GamePlay_Banner(std::int32_t w, std::int32_t h, std::int32_t p) {
    // Each place in the game has its own banner name, so removing one leaves the others alone. A
    // show operation and its remove partner must keep the same literal.
    show_banner("GP", w, h, p);
}
void Plugins_Initilization::Remove_GamePlay_Banner() {
    remove_banner("GP");
}
void Plugins_Initilization::Show_Admob_Banner_StartLoading(std::int32_t w, std::int32_t h,
                                                           std::int32_t p) {
    show_banner("LS", w, h, p);
}
void Plugins_Initilization::Remove_Admob_Banner_StartLoading() {
    remove_banner("LS");
}
void Plugins_Initilization::Show_Admob_Banner_FinalLoading(std::int32_t w, std::int32_t h,
                                                           std::int32_t p) {
    show_banner("LF", w, h, p);
}
void Plugins_Initilization::Remove_Admob_Banner_FinalLoading() {
    remove_banner("LF");
}
void Plugins_Initilization::Show_Pause_Banner(std::int32_t w, std::int32_t h, std::int32_t p) {
    show_banner("P", w, h, p);
}
void Plugins_Initilization::Remove_Pause_Banner() {
    remove_banner("P");
}
void Plugins_Initilization::Show_Complete_Banner(std::int32_t w, std::int32_t h, std::int32_t p) {
    show_banner("C", w, h, p);
}
void Plugins_Initilization::Remove_Complete_Banner() {
    remove_banner("C");
}
void Plugins_Initilization::Show_Failed_Banner(std::int32_t w, std::int32_t h, std::int32_t p) {
    show_banner("F", w, h, p);
}
void Plugins_Initilization::Remove_Failed_Banner() {
    remove_banner("F");
}

// Shows two banners of the same size, one in each top corner. They need different names so that
// each can be removed on its own.
void Plugins_Initilization::ShowAdmobBanner_TopLeftRight_StartLoading() {
    const BannerSize m = AdMobBridge::kMediumRectangle;
    show_banner("TLS", m.width, m.height, AdMobBridge::kTopLeft);
    show_banner("TRS", m.width, m.height, AdMobBridge::kTopRight);
}

void Plugins_Initilization::RemoveBanner_TopLeftRight_StartLoading() {
    remove_banner("TLS");
    remove_banner("TRS");
}

void Plugins_Initilization::Show_Admob_Interstitial() {
    // The result is dropped: when nothing is ready, neither the caller nor the player is told, and
    // no other network is tried.
    try_admob();
}
void Plugins_Initilization::Show_Vidora_Interstital() {
    try_vidora();
}
void Plugins_Initilization::Show_HeyZap_Interstitial() {
    try_heyzap();
}

void Plugins_Initilization::Level_Complete_Failed_Pause(std::string_view first,
                                                        std::string_view second,
                                                        std::string_view third) {
    using Try = bool (*)();
    // Pairs a letter order with the matching order of try functions; position i in one array
    // belongs to position i in the other.
    struct Order {
        std::array<const char*, 3> letters;
        std::array<Try, 3> networks;
    };
    // Lists all six orders of the three letters. A new network would need a new letter, longer
    // arrays and many more rows.
    static const Order orders[] = {
        {{"U", "H", "A"}, {try_vidora, try_heyzap, try_admob}},
        {{"U", "A", "H"}, {try_vidora, try_admob, try_heyzap}},
        {{"H", "U", "A"}, {try_heyzap, try_vidora, try_admob}},
        {{"H", "A", "U"}, {try_heyzap, try_admob, try_vidora}},
        {{"A", "U", "H"}, {try_admob, try_vidora, try_heyzap}},
        {{"A", "H", "U"}, {try_admob, try_heyzap, try_vidora}},
    };
    for (const Order& o : orders) {
        // Compares the text and not the pointers, as the arguments are string views. "A", "H", "U"
        // passes over five rows and matches the last; "a", "H", "U" or "A", "A", "U" matches none,
        // and the loop ends without an ad.
        if (first != o.letters[0] || second != o.letters[1] || third != o.letters[2]) continue;
        for (Try t : o.networks) {
            // Stops at the first network that shows an ad, so one call shows at most one. For "A",
            // "H", "U" with only Heyzap ready, try_admob returns false, try_heyzap shows its ad
            // and try_vidora is not called.
            if (t()) return;
        }
        // The letters matched but no network was ready; no other row can match, so the search
        // ends.
        return;
    }
}

void Plugins_Initilization::Show_LeaderBoard_1() {
    if (GPGDemo* g = first_gpg_demo()) g->OnShowLeaderBoard1();
}
void Plugins_Initilization::Show_LeaderBoard_2() {
    if (GPGDemo* g = first_gpg_demo()) g->OnShowLeaderBoard2();
}
void Plugins_Initilization::Show_LeaderBoard_3() {
    if (GPGDemo* g = first_gpg_demo()) g->OnShowLeaderBoard3();
}
void Plugins_Initilization::Show_LeaderBoard_4() {
    if (GPGDemo* g = first_gpg_demo()) g->OnShowLeaderBoard4();
}
void Plugins_Initilization::Show_Achievement() {
    if (GPGDemo* g = first_gpg_demo()) g->OnShowAchievements();
}

void Plugins_Initilization::UnlockAchievement(std::int32_t number) {
    // Checked here because achievement_id() answers a number outside 1 to 5 with empty text, which
    // would otherwise be sent as an id.
    if (number < 1 || number > 5) return;
    const Plugins* p = Engine::current().scenes().find_first<Plugins>();
    PlayGames* pg = services().play_games;
    // Needs both the ids and the service, and ignores whether the report succeeded. Unlike
    // submit_score, it does not check the sign-in state first.
    if (p && pg) pg->report_achievement(p->achievement_id(number), 100.0, [](bool) {});
}

}  // namespace qv
