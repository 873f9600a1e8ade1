/*
 * Drives the static ad calls of Plugins_Initilization against recording doubles and compares what
 * they log. The fixture installs the doubles into the engine before each test, ready() sets which
 * networks report an ad, and the calls under test append to one shared log. That log grows through
 * a test, so the table-driven tests empty it before each row.
 */
#include <gtest/gtest.h>

#include "services/Plugins_Initilization.h"
#include "support/ServiceDoubles.h"

namespace qv {
namespace {

using testing::RecordingServices;
using PI = Plugins_Initilization;

class AdToolboxTest : public ::testing::Test {
protected:
    void SetUp() override { doubles.install(engine); }
    // Sets all three flags on each call, so no readiness carries over from an earlier table row.
    void ready(bool admob, bool vidora, bool heyzap) {
        doubles.admob.interstitial = admob;
        doubles.vidora.default_ready = vidora;
        doubles.heyzap.available = heyzap;
    }
    // Returns a reference, so clear() empties the log the doubles write to, not a copy.
    std::vector<std::string>& calls() { return doubles.log.calls; }
    Engine engine{SettingsStore::in_memory()};
    RecordingServices doubles;
};

TEST_F(AdToolboxTest, PriorityFallbackTriesTheOrderOfTheLetters) {
    using V = std::vector<std::string>;
    // A shown AdMob or HeyZap ad is followed by a request for the next one; Vidora logs the show
    // alone.
    const V admob{"admob.show_interstitial", "admob.request_interstitial"};
    const V vidora{"vidora.show"};
    const V heyzap{"heyzap.show_interstitial", "heyzap.fetch_interstitial"};
    // The letters a, b, c give the order to try: A is AdMob, U Vidora, H HeyZap. With H, A, U and
    // only HeyZap unready, H is passed over, AdMob shows, and Vidora is left alone though it is
    // ready.
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        bool admob_ready, vidora_ready, heyzap_ready;
        V expected;
    };
    const Case cases[] = {
        // Every order with all three ready: the first letter's network shows.
        {"U", "H", "A", true, true, true, vidora},
        {"U", "A", "H", true, true, true, vidora},
        {"H", "U", "A", true, true, true, heyzap},
        {"H", "A", "U", true, true, true, heyzap},
        {"A", "U", "H", true, true, true, admob},
        {"A", "H", "U", true, true, true, admob},
        // The first ready network in the order shows; the ones after it are not asked.
        {"U", "H", "A", true, false, true, heyzap},
        {"U", "H", "A", true, false, false, admob},
        {"A", "H", "U", false, true, false, vidora},
        {"H", "A", "U", true, true, false, admob},
        // Nothing ready: nothing shown, nothing requested.
        {"A", "U", "H", false, false, false, {}},
        // Not one of the six orders: nothing, even with everything ready.
        {"A", "A", "U", true, true, true, {}},
        {"a", "h", "u", true, true, true, {}},
        {"A", "U", "", true, true, true, {}},
        {"", "", "", true, true, true, {}},
        {"AU", "H", "", true, true, true, {}},
        {"A", "U", "X", true, true, true, {}},
    };
    for (const Case& c : cases) {
        calls().clear();
        ready(c.admob_ready, c.vidora_ready, c.heyzap_ready);
        PI::Level_Complete_Failed_Pause(c.a, c.b, c.c);
        // Compares the whole list, so an extra call, a missing follow-up or a changed order fails
        // the row too.
        EXPECT_EQ(calls(), c.expected) << c.a << c.b << c.c;
    }
}

TEST_F(AdToolboxTest, SingleNetworkInterstitialsFollowUpOnlyAfterAShow) {
    struct Case {
        void (*op)();
        bool ready;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {PI::Show_Admob_Interstitial,
         true,
         {"admob.show_interstitial", "admob.request_interstitial"}},
        {PI::Show_Admob_Interstitial, false, {}},
        {PI::Show_Vidora_Interstital, true, {"vidora.show"}},
        {PI::Show_Vidora_Interstital, false, {}},
        {PI::Show_HeyZap_Interstitial,
         true,
         {"heyzap.show_interstitial", "heyzap.fetch_interstitial"}},
        {PI::Show_HeyZap_Interstitial, false, {}},
    };
    for (const Case& c : cases) {
        calls().clear();
        // All networks share the row's flag, so an operation that reached for another network
        // would show up in the log.
        ready(c.ready, c.ready, c.ready);
        c.op();
        EXPECT_EQ(calls(), c.expected);
    }
}

TEST_F(AdToolboxTest, NamedBanners) {
    PI::Show_Admob_Banner_StartLoading(500, 280, 1);
    PI::Remove_Admob_Banner_StartLoading();
    PI::ShowAdmobBanner_TopLeftRight_StartLoading();
    PI::RemoveBanner_TopLeftRight_StartLoading();
    PI::Show_GamePlay_Banner(280, 80, 3);
    PI::Show_Pause_Banner(1, 2, 9);
    PI::Remove_Failed_Banner();
    // Seven calls leave nine entries, because each TopLeftRight call acts on both TLS and TRS.
    // Removing F is logged though it was never shown here.
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "admob.show_banner(LS,500x280,1,0)", "admob.remove_banner(LS)",
                           "admob.show_banner(TLS,300x250,1,0)",
                           "admob.show_banner(TRS,300x250,3,0)", "admob.remove_banner(TLS)",
                           "admob.remove_banner(TRS)", "admob.show_banner(GP,280x80,3,0)",
                           "admob.show_banner(P,1x2,9,0)", "admob.remove_banner(F)"}));
}

TEST_F(AdToolboxTest, WithoutServicesNothingHappens) {
    engine.services() = Services{};
    // The doubles stay ready, so an empty log comes from the cleared services and not from a lack
    // of ads.
    ready(true, true, true);
    PI::Level_Complete_Failed_Pause("A", "U", "H");
    PI::Show_Admob_Interstitial();
    PI::UnlockAchievement(1);
    PI::Show_LeaderBoard_1();
    EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace qv
