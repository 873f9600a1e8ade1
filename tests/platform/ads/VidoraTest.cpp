/*
 * Tests the Vidora network, whose ads load without being requested and whose videos report a
 * result through a callback. Initialise starts the loading, a show uses up one placement and
 * starts its next load, and the result follows later, from a frame, a close or the console. The
 * result table runs each way a rewarded video can end through one test. The callback must run
 * exactly once and not from inside the show call, which the game relies on when it starts another
 * video from it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AdTestSupport.h"

namespace qv {
namespace {

using test::run_frames;
using test::run_seconds;
using test::start_networks;

TEST(VidoraReadiness, PlacementsBecomeReadyOnTheirOwnAfterInitialise) {
    AdSimulation sim(SimulatedAdSettings{});  // load delay 1 s
    VidoraNetwork& vidora = sim.vidora();
    run_seconds(sim, 5.0);
    EXPECT_FALSE(vidora.ready()) << "nothing before initialise";

    vidora.initialise("1234567", false);
    // 59 frames fall just short of the 1 s delay. Both placements load side by side, so the one
    // frame added below makes both ready.
    run_frames(sim, 59);
    EXPECT_FALSE(vidora.ready());
    EXPECT_FALSE(vidora.ready("rewardedVideo"));
    run_frames(sim, 1);
    // Without a name the question is about the default placement, which the check two lines below
    // asks for by name.
    EXPECT_TRUE(vidora.ready());
    EXPECT_TRUE(vidora.ready("rewardedVideo"));
    EXPECT_TRUE(vidora.ready("video")) << "the default placement by its own name";
}

TEST(VidoraReadiness, ReadyAgainOneDelayAfterEachShow) {
    AdSimulation sim(SimulatedAdSettings{});
    start_networks(sim);
    run_seconds(sim, 1.0);
    sim.vidora().show();
    EXPECT_FALSE(sim.vidora().ready());
    // The delay is counted from the show itself, not from the moment the video leaves the screen.
    run_frames(sim, 59);
    EXPECT_FALSE(sim.vidora().ready());
    run_frames(sim, 1);
    EXPECT_TRUE(sim.vidora().ready()) << "no request needed";
}

TEST(VidoraReadiness, InitialisingAgainKeepsWhatHasLoaded) {
    AdSimulation sim(SimulatedAdSettings{});
    start_networks(sim);
    run_seconds(sim, 1.0);
    sim.vidora().initialise("1234567", false);  // the video button does this on every press
    // No time has passed since the second initialise, so a load started over would not be ready
    // here.
    EXPECT_TRUE(sim.vidora().ready("rewardedVideo"));
}

TEST(VidoraReadiness, BadGameIdOrUnknownPlacementIsNeverReady) {
    AdSimulation sim(SimulatedAdSettings{});
    // The game id has letters in it and is refused, so no amount of waiting makes a placement
    // ready.
    sim.vidora().initialise("12ab", false);
    run_seconds(sim, 5.0);
    EXPECT_FALSE(sim.vidora().ready());
    EXPECT_FALSE(sim.vidora().ready("rewardedVideo"));

    AdSimulation good(SimulatedAdSettings{});
    start_networks(good);
    run_seconds(good, 2.0);
    EXPECT_FALSE(good.vidora().ready("rewardedvideo")) << "names are exact";
    EXPECT_FALSE(good.simulated_vidora().problems().empty());
}

TEST(VidoraShow, DefaultPlacementOpensAnInterstitialVideo) {
    AdSimulation sim(SimulatedAdSettings{});
    start_networks(sim);
    run_seconds(sim, 1.0);
    sim.vidora().show();
    ASSERT_EQ(sim.overlays().size(), 1u);
    EXPECT_EQ(sim.overlays()[0].kind, AdKind::vidora);
    EXPECT_EQ(sim.overlays()[0].placement, "video");
    EXPECT_EQ(sim.stats(AdKind::vidora).shown, 1);
}

// How a rewarded video ends, and that its result arrives exactly once and never from show().
struct ResultCase {
    const char* label;
    // When false, the show comes straight after initialise, before the 1 s load delay is over.
    bool wait_until_ready;
    double play_failure_rate;
    std::string placement;
    // Runs between the show and the long wait, for endings that need someone to act.
    std::function<void(AdSimulation&)> after_show;
    VideoResult expected;
};

// gtest prints the row by its label.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.label;
}

const ResultCase kResults[] = {
    {"runs_to_its_end", true, 0.0, "rewardedVideo", [](AdSimulation&) {}, VideoResult::finished},
    {"closed_early", true, 0.0, "rewardedVideo",
     [](AdSimulation& s) {
         // Three seconds in, the video has not reached its end, so closing it gives skipped rather
         // than finished.
         run_seconds(s, 3.0);
         EXPECT_TRUE(s.close_overlay());
     },
     VideoResult::skipped},
    {"shown_while_not_ready", false, 0.0, "rewardedVideo", [](AdSimulation&) {},
     VideoResult::failed},
    {"set_to_fail", true, 1.0, "rewardedVideo", [](AdSimulation&) {}, VideoResult::failed},
    {"unknown_placement", true, 0.0, "noSuchPlacement", [](AdSimulation&) {}, VideoResult::failed},
    {"ended_by_console", true, 0.0, "rewardedVideo",
     [](AdSimulation& s) { EXPECT_TRUE(s.end_video(VideoResult::skipped)); }, VideoResult::skipped},
};

class VideoResultTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(VideoResultTest, DeliveredOnceAfterShow) {
    const ResultCase& c = GetParam();
    SimulatedAdSettings settings;
    settings.vidora.rewarded.play_failure_rate = c.play_failure_rate;
    AdSimulation sim(settings);
    start_networks(sim);
    if (c.wait_until_ready) run_seconds(sim, 1.0);

    std::vector<VideoResult> results;
    sim.vidora().show(c.placement, [&](VideoResult r) { results.push_back(r); });
    // A result known at once, such as an unknown placement, must still wait, so the caller is not
    // re-entered while it is showing the video.
    EXPECT_TRUE(results.empty()) << "called from inside show()";

    c.after_show(sim);
    // Long enough for a video to run to its end, and for a second delivery to turn up if there
    // were one.
    run_seconds(sim, 30.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.expected);
    EXPECT_FALSE(sim.takes_input());
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoResultTest, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(VideoResult, FailedResultArrivesOnTheNextFrame) {
    AdSimulation sim(SimulatedAdSettings{});
    start_networks(sim);
    int calls = 0;
    sim.vidora().show("rewardedVideo", [&](VideoResult r) {
        EXPECT_EQ(r, VideoResult::failed);
        ++calls;
    });
    // A step of zero seconds is enough: a failed result waits for the next advance, not for time
    // to pass.
    sim.advance(0.0);
    EXPECT_EQ(calls, 1);
}

TEST(VideoResult, CompletionMayShowTheNextVideo) {
    SimulatedAdSettings settings;
    // Always ready takes load timing out of the test, so the second show depends only on being
    // allowed inside a callback.
    settings.vidora.rewarded.fill = AdFillMode::always_ready;
    AdSimulation sim(settings);
    start_networks(sim);
    int finished = 0;
    // Held in a named variable so that the lambda can pass itself on. It captures that variable by
    // reference, so the variable must outlive both videos.
    std::function<void(VideoResult)> again = [&](VideoResult r) {
        // The first finish raises the count to 1 and shows another video. The second raises it to
        // 2, which ends the chain.
        if (r == VideoResult::finished && ++finished < 2) sim.vidora().show("rewardedVideo", again);
    };
    sim.vidora().show("rewardedVideo", again);
    run_seconds(sim, 15.0);
    EXPECT_TRUE(sim.takes_input()) << "the second video opened from the first one's completion";
    run_seconds(sim, 15.0);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(sim.stats(AdKind::vidora_rewarded).shown, 2);
}

}  // namespace
}  // namespace qv
