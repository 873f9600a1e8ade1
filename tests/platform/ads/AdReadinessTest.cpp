/*
 * Tests when an ad counts as ready to show, for the kinds that load on request. One table row per
 * kind supplies the request, ready and show steps, so the same parameterised tests run against
 * each of them through the game's interfaces. A request starts a load, simulated time finishes it,
 * and a show uses the ad up unless readiness is forced. Networks must be initialised before a
 * request counts. The remaining tests cover random fills, missing identifiers and the bounded
 * record of calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "AdTestSupport.h"

namespace qv {
namespace {

using test::run_frames;
using test::run_seconds;
using test::start_networks;

// The ad kinds that load on request, reached only through the game's interfaces.
struct RequestedKind {
    const char* label;
    AdKind kind;
    // The simulation is passed in, so a row holds no state and can be used with a new simulation
    // in each test.
    std::function<void(AdSimulation&)> request;
    std::function<bool(AdSimulation&)> ready;
    std::function<void(AdSimulation&)> show;
};

// gtest prints the row by its label.
void PrintTo(const RequestedKind& c, std::ostream* os) {
    *os << c.label;
}

const RequestedKind kRequested[] = {
    {"admob_interstitial", AdKind::admob, [](AdSimulation& s) { s.admob().request_interstitial(); },
     [](AdSimulation& s) { return s.admob().interstitial_ready(); },
     [](AdSimulation& s) { s.admob().show_interstitial(); }},
    {"admob_rewarded", AdKind::admob_rewarded,
     [](AdSimulation& s) { s.admob().request_rewarded("rewarded-unit"); },
     [](AdSimulation& s) { return s.admob().rewarded_ready(); },
     [](AdSimulation& s) { s.admob().show_rewarded(); }},
    {"heyzap", AdKind::heyzap, [](AdSimulation& s) { s.heyzap().fetch_interstitial(); },
     [](AdSimulation& s) { return s.heyzap().interstitial_available(); },
     [](AdSimulation& s) { s.heyzap().show_interstitial(); }},
};

class RequestedAdTest : public ::testing::TestWithParam<RequestedKind> {
protected:
    // gtest builds a new fixture for each test and row, so a test may change these settings
    // without affecting the others.
    SimulatedAdSettings settings;  // load delay 1.0 s, fill rate 1
};

TEST_P(RequestedAdTest, ReadyOneDelayAfterRequestAndUsedUpByShow) {
    const RequestedKind& k = GetParam();
    AdSimulation sim(settings);
    start_networks(sim);
    EXPECT_FALSE(k.ready(sim)) << "nothing loads without a request";

    k.request(sim);
    // 59 frames of 1/60 s make about 0.98 s, just short of the delay, and the next frame completes
    // it. Counting frames pins the change to a single frame.
    run_frames(sim, 59);
    EXPECT_FALSE(k.ready(sim)) << "ready before the 1 s delay";
    run_frames(sim, 1);
    EXPECT_TRUE(k.ready(sim));

    k.show(sim);
    EXPECT_FALSE(k.ready(sim)) << "a show uses the ad up";
    EXPECT_EQ(sim.stats(k.kind).shown, 1);
    // 20 s is many times the 1 s load delay, so a load started by the show itself would have
    // finished by the check below.
    run_seconds(sim, 20.0);  // let the overlay end; no request, so no new ad
    EXPECT_FALSE(k.ready(sim));

    k.request(sim);
    run_seconds(sim, 1.0);
    EXPECT_TRUE(k.ready(sim)) << "the next request loads again";
    EXPECT_EQ(sim.stats(k.kind).requests, 2);
}

TEST_P(RequestedAdTest, RequestBeforeInitialiseIsIgnored) {
    const RequestedKind& k = GetParam();
    AdSimulation sim(settings);
    k.request(sim);
    run_seconds(sim, 2.0);
    EXPECT_FALSE(k.ready(sim));
    // Two more seconds after starting would be enough for a load that had been queued before
    // initialise.
    start_networks(sim);
    run_seconds(sim, 2.0);
    EXPECT_FALSE(k.ready(sim)) << "the early request must not be remembered";
}

TEST_P(RequestedAdTest, SecondRequestWhileLoadingKeepsTheFirstDeadline) {
    const RequestedKind& k = GetParam();
    AdSimulation sim(settings);
    start_networks(sim);
    k.request(sim);
    run_seconds(sim, 0.5);
    // The first request is due at 1.0 s. Were this one to restart the load, it would be due at 1.5
    // s and the check at 1.0 s would fail.
    k.request(sim);
    run_seconds(sim, 0.5);
    EXPECT_TRUE(k.ready(sim));
}

TEST_P(RequestedAdTest, ForcedReadinessOverridesLoading) {
    const RequestedKind& k = GetParam();
    AdSimulation sim(settings);
    // Forcing is set before the networks start and has to survive initialise, since it is not set
    // again below.
    sim.force_ready(k.kind, true);
    EXPECT_FALSE(k.ready(sim)) << "not even always-ready before initialise";
    start_networks(sim);
    EXPECT_TRUE(k.ready(sim)) << "always ready needs no request";
    k.show(sim);
    EXPECT_TRUE(k.ready(sim)) << "and is not used up";

    // Forcing to false must hold back a load that has been requested, even after 5 s against a
    // delay of 1 s.
    sim.force_ready(k.kind, false);
    k.request(sim);
    run_seconds(sim, 5.0);
    EXPECT_FALSE(k.ready(sim));
    EXPECT_GE(sim.stats(k.kind).requests, 1) << "requests are still counted";
}

TEST_P(RequestedAdTest, ZeroFillRateNeverFills) {
    const RequestedKind& k = GetParam();
    // Each row uses one of these rates. Zeroing all three spares the test from asking which kind
    // it is running.
    settings.admob.interstitial.fill_rate = 0.0;
    settings.admob.rewarded.fill_rate = 0.0;
    settings.heyzap.interstitial.fill_rate = 0.0;
    AdSimulation sim(settings);
    start_networks(sim);
    for (int i = 0; i < 5; ++i) {
        k.request(sim);
        // 1.5 s outlasts the 1 s delay, so each round checks a load that has ended without an ad
        // rather than one still under way.
        run_seconds(sim, 1.5);
        EXPECT_FALSE(k.ready(sim));
    }
}

INSTANTIATE_TEST_SUITE_P(EachRequestedKind, RequestedAdTest, ::testing::ValuesIn(kRequested),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AdFillRate, SameSeedSameRunAndAboutTheRate) {
    SimulatedAdSettings settings;
    settings.heyzap.interstitial.fill_rate = 0.5;
    auto run = [&] {
        // A new simulation per run starts the random sequence over, which is what makes the two
        // result strings comparable.
        AdSimulation sim(settings);
        start_networks(sim);
        std::string fills;
        for (int i = 0; i < 200; ++i) {
            sim.heyzap().fetch_interstitial();
            // One load delay per round, so each character of the string records the outcome of one
            // request.
            run_seconds(sim, 1.0);
            const bool ready = sim.heyzap().interstitial_available();
            fills += ready ? '1' : '0';
            if (ready) {
                sim.heyzap().show_interstitial();
                // Closing at once leaves no overlay open when the next round shows its ad.
                sim.close_overlay();
            }
        }
        return fills;
    };
    const std::string first = run();
    EXPECT_EQ(first, run());
    const auto filled = std::count(first.begin(), first.end(), '1');
    // At a rate of 0.5, 200 requests should fill about 100 times with a standard deviation near 7.
    // The bounds lie 30 away on either side, so a sound generator stays well within them whatever
    // the seed.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
}

// An identifier that cannot work shows only as ads that never become ready.
TEST(AdIdentifiers, MissingIdentifiersNeverFill) {
    AdSimulation sim(SimulatedAdSettings{});
    // The banner unit is valid here and the interstitial one is empty, so the two identifiers are
    // told apart.
    sim.admob().initialise("banner-unit", "");
    sim.heyzap().start("", 0);
    sim.vidora().initialise("", false);
    sim.admob().request_interstitial();
    sim.admob().request_rewarded("");
    sim.heyzap().fetch_interstitial();
    run_seconds(sim, 3.0);
    EXPECT_FALSE(sim.admob().interstitial_ready());
    EXPECT_FALSE(sim.admob().rewarded_ready());
    EXPECT_FALSE(sim.heyzap().interstitial_available());
    EXPECT_FALSE(sim.vidora().ready());
    EXPECT_FALSE(sim.simulated_admob().problems().empty());

    // A rewarded request with a real unit id works, despite the empty interstitial id.
    sim.admob().request_rewarded("rewarded-unit");
    run_seconds(sim, 1.0);
    EXPECT_TRUE(sim.admob().rewarded_ready());
}

TEST(AdCalls, RecordsCallsInOrderWithArguments) {
    AdSimulation sim(SimulatedAdSettings{});
    SimulatedAdMob& admob = sim.simulated_admob();
    admob.initialise("banner-unit", "interstitial-unit");
    admob.request_interstitial();
    // Arguments are recorded as passed, and the readiness query that follows is recorded as well,
    // although it changes nothing.
    admob.show_banner("GP", 280, 80, 3, 0);
    (void)admob.interstitial_ready();
    std::vector<std::string> texts;
    for (const AdCall& c : admob.calls()) texts.push_back(c.text());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "initialise(banner-unit, interstitial-unit)", "request_interstitial()",
                         "show_banner(GP, 280, 80, 3, 0)", "interstitial_ready()"}));
}

TEST(AdCalls, KeepOnlyARecentHistory) {
    AdSimulation sim(SimulatedAdSettings{});
    SimulatedAdMob& admob = sim.simulated_admob();
    // A long session: readiness asked every frame, a bad banner now and then.
    for (int frame = 0; frame < 100'000; ++frame) {
        (void)admob.interstitial_ready();
        // Position 0 is outside 1 to 9. With one such call per 100 frames the loop makes 1,000 of
        // them beside 100,000 queries, about 28 minutes of play at 60 frames a second.
        if (frame % 100 == 0) admob.show_banner("GP", 280, 80, 0, 0);
    }
    admob.request_interstitial();
    // 101,001 calls have been made by now, yet the log must hold exactly its limit, with the
    // oldest entries dropped.
    ASSERT_EQ(admob.calls().size(), SimulatedAdNetwork::kHistory);
    EXPECT_EQ(admob.calls().back().text(), "request_interstitial()") << "the newest is kept";
    EXPECT_LE(admob.problems().size(), SimulatedAdNetwork::kHistory);
    EXPECT_FALSE(admob.problems().empty());
}

}  // namespace
}  // namespace qv
