/*
 * Drives the ad simulation through its JSON console commands and checks the replies. One command
 * forces an ad kind ready or not ready, one ends a rewarded video with a chosen result, and one
 * reports banners, counts and overlays. Replies carry an "ok" flag, and a refused command adds an
 * "error" text that names the bad part. The last test covers the settings check made when a
 * simulation is constructed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "AdTestSupport.h"

namespace qv {
namespace {

using nlohmann::json;
using test::run_seconds;
using test::start_networks;

class AdConsoleTest : public ::testing::Test {
protected:
    // The networks are started here because even an ad forced ready is not ready before its
    // network is initialised.
    AdConsoleTest() : sim(SimulatedAdSettings{}) { start_networks(sim); }
    AdSimulation sim;
};

TEST_F(AdConsoleTest, FillForcesEachKind) {
    for (AdKind kind : kAllAdKinds) {
        const std::string name(ad_kind_name(kind));
        EXPECT_EQ(sim.fill_command({{"cmd", "fill"}, {"ad", name}, {"ready", true}})["ok"], true);
        EXPECT_TRUE(sim.is_ready(kind)) << name;
        EXPECT_EQ(sim.fill_command({{"cmd", "fill"}, {"ad", name}, {"ready", false}})["ok"], true);
        // Two seconds exceed the load delay. This matters for the Vidora kinds, which load without
        // a request and would be ready again if the force did not hold.
        run_seconds(sim, 2.0);
        EXPECT_FALSE(sim.is_ready(kind)) << name;
    }
}

struct BadCommand {
    const char* label;
    json command;
    const char* error_part;  // the reply's error must say what is wrong
};

// gtest prints the row by its label.
void PrintTo(const BadCommand& c, std::ostream* os) {
    *os << c.label;
}

class AdConsoleErrorTest : public ::testing::TestWithParam<BadCommand> {};

TEST_P(AdConsoleErrorTest, AnswersWithAClearError) {
    const BadCommand& c = GetParam();
    AdSimulation sim(SimulatedAdSettings{});
    const std::string cmd = c.command.value("cmd", "");
    // The row's own "cmd" value picks the function, so one table serves both commands.
    const json reply = cmd == "video" ? sim.video_command(c.command) : sim.fill_command(c.command);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find(c.error_part), std::string::npos)
        << reply.dump();
}

// The quote marks in the expected parts matter: a bare ad would also be found inside the word
// ready, so a message about the wrong field could pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdConsoleErrorTest,
    ::testing::Values(
        BadCommand{
            "unknown_ad", {{"cmd", "fill"}, {"ad", "bannerland"}, {"ready", true}}, "bannerland"},
        BadCommand{"missing_ad", {{"cmd", "fill"}, {"ready", true}}, "\"ad\""},
        BadCommand{
            "ready_not_bool", {{"cmd", "fill"}, {"ad", "admob"}, {"ready", "yes"}}, "\"ready\""},
        BadCommand{"bad_result", {{"cmd", "video"}, {"result", "done"}}, "\"result\""},
        BadCommand{
            "no_video_on_screen", {{"cmd", "video"}, {"result", "finished"}}, "no rewarded video"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdConsoleTest, VideoCommandEndsTheRewardedVideoNotTheInterstitialAboveIt) {
    sim.force_ready(AdKind::vidora_rewarded, true);
    sim.force_ready(AdKind::heyzap, true);
    // Starts as a value other than the expected one, so a callback that never runs cannot pass for
    // success.
    VideoResult got = VideoResult::failed;
    int calls = 0;
    sim.vidora().show("rewardedVideo", [&](VideoResult r) {
        got = r;
        ++calls;
    });
    run_seconds(sim, 0.5);
    // The interstitial opens last and lies on top, so ending the topmost overlay would end the
    // wrong ad.
    sim.heyzap().show_interstitial();

    const json reply = sim.video_command({{"cmd", "video"}, {"result", "finished"}});
    EXPECT_EQ(reply["ok"], true) << reply.dump();
    // No time has been advanced since the command, so the result must be delivered while the
    // command runs.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, VideoResult::finished);
    ASSERT_EQ(sim.overlays().size(), 1u);
    EXPECT_EQ(sim.overlays()[0].network, AdNetwork::heyzap);
}

TEST_F(AdConsoleTest, AdsSummaryListsBannersCountsAndOverlay) {
    sim.admob().show_banner("bannerLevelComplete", 320, 50, 8, 0);
    sim.admob().request_interstitial();
    run_seconds(sim, 1.0);
    sim.admob().show_interstitial();

    const json reply = sim.ads_command();
    EXPECT_EQ(reply["ok"], true);
    ASSERT_EQ(reply["banners"].size(), 1u);
    EXPECT_EQ(reply["banners"][0]["name"], "bannerLevelComplete");
    // Code 8 is bottom centre: x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670.
    EXPECT_EQ(reply["banners"][0]["rect"], json({480, 670, 320, 50}));
    EXPECT_EQ(reply["ads"]["admob"]["shown"], 1);
    EXPECT_EQ(reply["ads"]["admob"]["requests"], 1);
    // Nobody requested this one. It loaded by itself during the second spent waiting for the
    // interstitial.
    EXPECT_EQ(reply["ads"]["vidora_rewarded"]["ready"], true);
    EXPECT_EQ(reply["ads"]["heyzap"]["fill"], "normal");
    ASSERT_EQ(reply["overlays"].size(), 1u);
    EXPECT_EQ(reply["overlays"][0]["network"], "admob");
}

TEST(AdSimulationSettings, RejectsBadSettingsOfEveryNetworkAtOnce) {
    SimulatedAdSettings settings;
    settings.admob.interstitial.fill_rate = 1.5;
    settings.heyzap.interstitial.duration = 0.0;
    try {
        AdSimulation sim(settings);
        // Reached only when the constructor did not throw. Both faults must appear in a single
        // message, so the constructor may not stop at the first.
        FAIL() << "accepted bad settings";
    } catch (const std::invalid_argument& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("admob.interstitial.fill_rate"), std::string::npos) << message;
        EXPECT_NE(message.find("heyzap.interstitial.duration"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace qv
