/*
 * Checks the scene object that carries Plugins and GPGDemo, the static Plugins_Initilization calls
 * that reach it, the score text parser and the Share button. The fixture plugs recording doubles
 * into an engine and registers two scenes; loading "Menu" makes the service object, and the tests
 * compare the doubles' shared call list and the engine log with exact text. Loading alone yields
 * the ad network calls, while the Play Games sign-in calls are expected once a frame has run. The
 * share test works apart from this, with its own engine and a simulated Java bridge.
 */
#include <gtest/gtest.h>

#include "platform/android/SimulatedJavaBridge.h"
#include "services/GPGDemo.h"
#include "services/Plugins.h"
#include "services/Plugins_Initilization.h"
#include "services/ScoreText.h"
#include "settings/Share.h"
#include "support/ServiceDoubles.h"

namespace qv {
namespace {

using testing::RecordingServices;

// A scene holding a service object with recognisable identifiers, like the main menu's.
class ServiceObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The doubles go in before a scene loads, because creating the service object already
        // calls the ad networks.
        doubles.install(engine);
        engine.scenes().register_scene("Menu", [this](SceneBuild& b) {
            GameObject& o = b.scene().create("Plugins");
            Plugins& p = o.add<Plugins>();
            // The ids are assigned after add has returned, yet the expected
            // "admob.initialise(banner,inter)" contains them, so the networks must not be
            // initialised inside add itself.
            p.Admob_ID = "inter";
            p.Admob_Banner_ID = "banner";
            p.Vidora_ID = "123";
            p.Heyzap_ID = "hz";
            p.Achievements_1_ID = "ach1";
            p.Achievements_3_ID = "ach3";
            p.LeaderBoard_1ID = "lb1";
            p.LeaderBoard_2ID = "lb2";
            p.LeaderBoard_3ID = "lb3";
            p.LeaderBoard_4ID = "lb4";
            // The builder runs at load time, so it reads whatever scores holds then. A test may
            // change an entry after SetUp as long as it does so before load_now, as the "12a" case
            // does.
            p.SettingsStore_For_LeaderBoard_1 = scores[0];
            p.SettingsStore_For_LeaderBoard_2 = scores[1];
            p.SettingsStore_For_LeaderBoard_3 = scores[2];
            p.SettingsStore_For_LeaderBoard_4 = scores[3];
            o.add<GPGDemo>();
        });
        engine.scenes().register_scene("Other", [](SceneBuild&) {});
    }
    void frame() { engine.frame(1.0 / 60.0); }
    std::vector<std::string>& calls() { return doubles.log.calls; }
    std::vector<std::string> calls_starting(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& c : calls()) {
            // Searching backwards from position 0 can match only at the very start, so "gpg."
            // picks "gpg.activate" but no line that has it further in.
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        }
        return out;
    }

    std::string scores[4] = {"120", "0", "-5", "7"};
    Engine engine{SettingsStore::in_memory()};
    RecordingServices doubles;
};

TEST_F(ServiceObjectTest, CreationInitialisesTheNetworksInOrder) {
    engine.scenes().load_now("Menu");
    // The whole list is compared, so an extra call, a missing one or a changed order fails. No
    // frame has run yet, which is why no "gpg." line belongs here.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"admob.initialise(banner,inter)",
                                        "admob.request_interstitial", "vidora.initialise(123,live)",
                                        "heyzap.start(hz,0)", "heyzap.fetch_interstitial"}));
    for (const char* line :
         {"Admob IDinter", "Admob Banner IDbanner", "Vidora ID123", "Heyzap IDhz"}) {
        // The log text joins label and id without a space, so the id "inter" gives "Admob
        // IDinter".
        EXPECT_EQ(engine.log().count(line), 1u) << line;
    }
}

TEST_F(ServiceObjectTest, ReloadingTheSceneLeavesTheFirstServiceObjectAlone) {
    engine.scenes().load_now("Menu");
    frame();
    Plugins* first = engine.scenes().find_first<Plugins>();
    // "Other" builds no objects, so a Plugins that is still found after it must have outlived its
    // scene. Loading "Menu" again then makes a second copy beside the first; comparing with the
    // kept pointer shows which of the two stayed.
    engine.scenes().load("Other");
    frame();
    engine.scenes().load("Menu");
    frame();
    frame();
    EXPECT_EQ(engine.scenes().count_active<Plugins>(), 1);
    EXPECT_EQ(engine.scenes().find_first<Plugins>(), first);
    // The copy initialised everything once more before it went.
    EXPECT_EQ(doubles.log.count("admob.request_interstitial"), 2);
    // Two fetches: one from the first object and one from the copy.
    EXPECT_EQ(doubles.log.count("heyzap.fetch_interstitial"), 2);
    EXPECT_EQ(engine.log().count("Admob IDinter"), 2u);
    // Only the first copy ever started: one sign-in request.
    EXPECT_EQ(doubles.log.count("gpg.authenticate"), 1);
}

TEST_F(ServiceObjectTest, StartSignsInAndSendsScoresOnlyWhenSignedIn) {
    engine.scenes().load_now("Menu");
    frame();
    EXPECT_EQ(calls_starting("gpg."),
              (std::vector<std::string>{"gpg.debug_log", "gpg.activate", "gpg.authenticate"}));

    // The start run by the frame happened while signed out and sent no scores, so start is called
    // again by hand with the flag set. Only the call list is emptied, not the engine log, so the 4
    // successes counted below also show that the signed-out start logged none.
    calls().clear();
    doubles.play_games.signed_in = true;
    engine.scenes().find_first<GPGDemo>()->start();
    EXPECT_EQ(calls_starting("gpg.report_score"),
              (std::vector<std::string>{"gpg.report_score(120,lb1)", "gpg.report_score(0,lb2)",
                                        "gpg.report_score(-5,lb3)", "gpg.report_score(7,lb4)"}));
    EXPECT_EQ(engine.log().count("Update Score Success"), 4u);
    // The double hands this flag to the completion inside report_score, so the failure line is
    // already logged when the call returns.
    doubles.play_games.report_succeeds = false;
    engine.scenes().find_first<GPGDemo>()->OnAddScoreToLeaderBorad1();
    EXPECT_EQ(engine.log().count("Update Score Fail"), 1u);
}

TEST_F(ServiceObjectTest, ABadScoreTextStopsTheRestOfTheStartSequence) {
    // "12a" is one of the texts parse_score_text turns down in the table further below. It must be
    // set before load_now, since the builder reads it then.
    scores[1] = "12a";
    doubles.play_games.signed_in = true;
    engine.scenes().load_now("Menu");
    frame();
    // Leaderboard 1 is sent before the bad text is met. Leaderboards 3 and 4 hold the good texts
    // "-5" and "7" but come after it, so start must not reach them.
    EXPECT_EQ(calls_starting("gpg.report_score"),
              (std::vector<std::string>{"gpg.report_score(120,lb1)"}));
    // Pressed on its own, the next leaderboard still sends.
    engine.scenes().find_first<GPGDemo>()->OnAddScoreToLeaderBorad3();
    EXPECT_EQ(calls_starting("gpg.report_score").back(), "gpg.report_score(-5,lb3)");
}

TEST_F(ServiceObjectTest, AchievementsAndLeaderboardScreens) {
    using PI = Plugins_Initilization;
    // These calls have to come before load_now: they cover the case where the static functions
    // find no object to work on and must simply return.
    PI::Show_LeaderBoard_2();  // no GPGDemo yet: nothing
    PI::UnlockAchievement(1);  // no Plugins yet: nothing
    engine.scenes().load_now("Menu");
    calls().clear();
    // Only 3 leaves a line, sending Achievements_3_ID with progress 100; 0, 6 and -1 must be
    // ignored. No frame runs in this test, so the sign-in calls stay out and the whole list can be
    // compared.
    for (int n : {0, 6, -1, 3}) PI::UnlockAchievement(n);
    PI::Show_LeaderBoard_2();
    PI::Show_Achievement();
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"gpg.report_achievement(ach3,100)",
                                        "gpg.show_leaderboard(lb2)", "gpg.show_achievements"}));
}

TEST(ScoreTextTest, WholeDecimalNumbersInThe32BitRange) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // An empty optional means the text is refused. Blanks around a number are accepted but not
    // inside it, and the limits are exact: 2147483647 passes, while 2147483648 is refused instead
    // of being wrapped or clamped.
    const Case cases[] = {
        {"120", 120},
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {"  42\t", 42},
        {"12a", {}},
        {"", {}},
        {"   ", {}},
        {"-", {}},
        {"1 2", {}},
        {"4.0", {}},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"99999999999999999999", {}},
        {"0x10", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_score_text(c.text), c.value) << '"' << c.text << '"';
}

TEST(ShareTest, ShareHandsAPlainTextIntentToTheHostActivity) {
    Engine engine{SettingsStore::in_memory()};
    std::vector<std::string> clipboard;
    SimulatedJavaBridge bridge({}, [&](const std::string& t) { clipboard.push_back(t); });
    // The bridge has to be in place before shareText runs, as the recorded Java calls and the
    // clipboard text both come through it.
    engine.services().java = &bridge;
    engine.scenes().register_scene("S", [](SceneBuild& b) {
        Share& s = b.scene().create("ShareBtn").add<Share>();
        s.subject = "Quorvale";
        s.body = "https://store.example/store/apps/details?id=com.quorvale.parking";
    });
    engine.scenes().load_now("S");
    engine.scenes().find_first<Share>()->invoke("shareText");
    const auto texts = bridge.call_texts();
    // An assertion that ends the test on failure, because texts[9] is read below and a shorter
    // list would be indexed past its end.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "new android.content.Intent() = android.content.Intent#2");
    EXPECT_EQ(texts[1], "android.content.Intent.ACTION_SEND = \"android.intent.action.SEND\"");
    EXPECT_EQ(texts[2],
              "android.content.Intent#2.setAction(\"android.intent.action.SEND\") = "
              "android.content.Intent#2");
    EXPECT_EQ(texts[3],
              "android.content.Intent#2.setType(\"text/plain\") = android.content.Intent#2");
    // Only the end of the call is matched, leaving the text of the activity object open.
    EXPECT_NE(texts[9].find(".startActivity(android.content.Intent#2)"), std::string::npos);
    // The 2 is the number the bridge printed after "#" when the intent was created.
    const SimulatedIntent* intent = bridge.intent(2);
    ASSERT_NE(intent, nullptr);
    EXPECT_EQ(intent->extras,
              (std::vector<std::pair<std::string, std::string>>{
                  {"android.intent.extra.SUBJECT", "Quorvale"},
                  {"android.intent.extra.TEXT",
                   "https://store.example/store/apps/details?id=com.quorvale.parking"}}));
    // Sharing also copies one text to the clipboard: subject, line break, body.
    EXPECT_EQ(clipboard,
              (std::vector<std::string>{
                  "Quorvale\nhttps://store.example/store/apps/details?id=com.quorvale.parking"}));
    EXPECT_TRUE(bridge.problems().empty());
}

}  // namespace
}  // namespace qv
