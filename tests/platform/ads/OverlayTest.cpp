/*
 * Tests the full-screen ads that cover the game and take its input. A show opens an overlay,
 * advancing the simulation counts it down, and it leaves either when the countdown ends or when
 * its close button is used. These two endings are counted separately, as finished and as skipped.
 * Overlays of different networks stack with the newest on top, while one network has a single
 * overlay at a time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AdTestSupport.h"

namespace qv {
namespace {

using test::run_frames;
using test::run_seconds;
using test::start_networks;

TEST(Overlay, InterstitialTakesInputUntilItsCountdownEnds) {
    AdSimulation sim(SimulatedAdSettings{});  // interstitials count down 5 s
    start_networks(sim);
    sim.admob().request_interstitial();
    run_seconds(sim, 1.0);
    EXPECT_FALSE(sim.takes_input());

    sim.admob().show_interstitial();
    ASSERT_TRUE(sim.takes_input());
    const std::vector<AdOverlay> open = sim.overlays();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].network, AdNetwork::admob);
    EXPECT_EQ(open[0].format, AdFormat::interstitial);
    // No frame has run since the show, so the full 5 s must remain. The later check allows a
    // tolerance because 240 frame steps of 1/60 s have been summed by then.
    EXPECT_DOUBLE_EQ(open[0].seconds_left, 5.0);

    run_seconds(sim, 4.0);
    EXPECT_TRUE(sim.takes_input());
    EXPECT_NEAR(sim.overlays()[0].seconds_left, 1.0, 1e-3);
    run_seconds(sim, 1.0);
    EXPECT_FALSE(sim.takes_input());
    EXPECT_EQ(sim.stats(AdKind::admob).finished, 1);
}

TEST(Overlay, CloseButtonAppearsOnlyAfterClosableDelay) {
    SimulatedAdSettings settings;
    settings.heyzap.interstitial.closable_after = 2.0;
    AdSimulation sim(settings);
    start_networks(sim);
    sim.force_ready(AdKind::heyzap, true);
    sim.heyzap().show_interstitial();

    EXPECT_FALSE(sim.overlays()[0].closable);
    // A refused close returns false and must leave the ad up, still taking input.
    EXPECT_FALSE(sim.close_overlay()) << "no close button yet";
    EXPECT_TRUE(sim.takes_input());
    run_seconds(sim, 2.0);
    EXPECT_TRUE(sim.overlays()[0].closable);
    EXPECT_TRUE(sim.close_overlay());
    EXPECT_FALSE(sim.takes_input());
    EXPECT_EQ(sim.stats(AdKind::heyzap).skipped, 1);
}

TEST(Overlay, LaterShowIsOnTopAndClosesFirst) {
    AdSimulation sim(SimulatedAdSettings{});
    start_networks(sim);
    sim.force_ready(AdKind::admob, true);
    sim.force_ready(AdKind::heyzap, true);
    sim.heyzap().show_interstitial();
    run_frames(sim, 1);
    sim.admob().show_interstitial();

    std::vector<AdOverlay> open = sim.overlays();
    ASSERT_EQ(open.size(), 2u);
    // The list runs from bottom to top, so its back is the overlay that closes first.
    EXPECT_EQ(open.back().network, AdNetwork::admob);
    sim.close_overlay();
    // The vector is a copy taken before the close, so it has to be fetched again.
    open = sim.overlays();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].network, AdNetwork::heyzap);
}

TEST(Overlay, SecondShowOnTheSameNetworkKeepsTheReadyAd) {
    AdSimulation sim(SimulatedAdSettings{});
    start_networks(sim);
    sim.force_ready(AdKind::admob_rewarded, true);
    sim.admob().show_rewarded();
    sim.admob().request_interstitial();
    run_seconds(sim, 1.0);
    sim.admob().show_interstitial();  // the rewarded video is still on screen

    EXPECT_EQ(sim.overlays().size(), 1u);
    // The refused show counts as a failure, but the loaded interstitial is not used up and can be
    // shown later.
    EXPECT_EQ(sim.stats(AdKind::admob).failed, 1);
    EXPECT_TRUE(sim.admob().interstitial_ready());
}

}  // namespace
}  // namespace qv
