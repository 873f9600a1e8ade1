#include "platform/render/RenderScaleGovernor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs `seconds` of frames whose work at scale s is cost(s) ms; returns the scale changes seen.
int run(RenderScaleGovernor& g, double seconds, const std::function<double(float)>& cost) {
    int changes = 0;
    float last = g.scale();
    for (double t = 0; t < seconds; t += kFrame) {
        const float s = g.frame(cost(last), kFrame);
        changes += s != last ? 1 : 0;
        last = s;
    }
    return changes;
}

// A fill-bound frame: `full_ms` at scale 1, falling with the pixel count, plus a fixed part.
std::function<double(float)> fill_bound(double full_ms, double fixed_ms = 1.0) {
    return [=](float s) { return fixed_ms + (full_ms - fixed_ms) * s * s; };
}

TEST(RenderScaleGovernor, SettlesInsideTheBudgetWithoutPumping) {
    struct Case {
        const char* name;
        float start;
        double full_ms;  // frame work at scale 1
        float lo, hi;    // where the scale must settle
    };
    const Case cases[] = {
        {"fast enough: stays at full", 1.0f, 9.0, 1.0f, 1.0f},
        // Past the high mark, not yet late: the scale that aims at the target, never between
        // the largest scaled step and full, which costs more than it saves.
        {"a bit too slow: a little lower", 1.0f, 22.0, 0.65f, 0.7f},
        {"just over the high mark: the largest scaled step", 1.0f, 13.5, 0.7f, 0.7f},
        {"two cores: well down", 1.0f, 45.0, 0.5f, 0.65f},
        {"hopeless: the floor, never below", 1.0f, 400.0, 0.5f, 0.5f},
        {"load gone: climbs back to full", 0.5f, 8.0, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScaleGovernor g;
        g.reset(c.start);
        run(g, 30.0, fill_bound(c.full_ms));
        EXPECT_GE(g.scale(), c.lo);
        EXPECT_LE(g.scale(), c.hi);
        const double settled = fill_bound(c.full_ms)(g.scale());
        if (g.scale() > RenderScaleGovernor::kMin) {
            EXPECT_LE(settled, RenderScaleGovernor::kHighMs);
        }
        // Only the hopeless case drops the shadow map.
        EXPECT_EQ(g.rich(), c.full_ms < 100.0);
        // Once settled it holds: a steady load gives a steady picture.
        EXPECT_EQ(run(g, 60.0, fill_bound(c.full_ms)), 0);
    }
}

// Lean (no shadow map) only while the floor is too slow; rich again once the work has room,
// and from there back up to full size, never through the scales just under it.
TEST(RenderScaleGovernor, LeanWhileTheFloorIsTooSlowThenBackToFull) {
    RenderScaleGovernor g;
    run(g, 20.0, fill_bound(400.0));
    EXPECT_FALSE(g.rich());
    run(g, 10.0, fill_bound(30.0));  // 8.3 ms at the floor: lean still, no room to spare
    EXPECT_FALSE(g.rich());
    EXPECT_EQ(g.scale(), RenderScaleGovernor::kMin);
    float highest_scaled = 0.0f;
    for (double t = 0; t < 40.0; t += kFrame) {
        const float s = g.frame(fill_bound(8.0)(g.scale()), kFrame);
        if (s < 1.0f) highest_scaled = std::max(highest_scaled, s);
    }
    EXPECT_TRUE(g.rich());
    EXPECT_EQ(g.scale(), 1.0f);
    EXPECT_LE(highest_scaled, RenderScaleGovernor::kMaxScaled);
}

TEST(RenderScaleGovernor, WaitsBetweenChangesAndIgnoresNonsense) {
    RenderScaleGovernor g;
    const auto slow = fill_bound(60.0);
    // Slow frames for just under the hold time: nothing yet.
    for (double t = 0; t + kFrame < RenderScaleGovernor::kHoldSeconds; t += kFrame)
        EXPECT_EQ(g.frame(slow(1.0f), kFrame), 1.0f);
    // NaN and negative frames count for nothing.
    g.frame(std::nan(""), kFrame);
    g.frame(-5.0, kFrame);
    g.frame(slow(1.0f), kFrame);
    g.frame(slow(1.0f), kFrame);
    const float after = g.scale();
    EXPECT_LT(after, 1.0f);
    // The next change waits the full hold time again, however slow the frames.
    for (double t = 0; t + kFrame < RenderScaleGovernor::kHoldSeconds; t += kFrame)
        EXPECT_EQ(g.frame(1000.0, kFrame), after);
}

// A browser: the page's own work is cheap, the drawing goes on after it, and a frame that is not
// drawn in time waits for the next 60 Hz slot. Only the frames' real lengths tell.
TEST(RenderScaleGovernor, LateFramesLowerTheScaleWhenTheWorkLooksCheap) {
    RenderScaleGovernor g;
    float last = g.scale();
    // Plays `seconds` of frames drawn in draw(scale) ms; returns the changes of scale and adds
    // the time spent in late frames after `settle` seconds to `late_seconds`.
    const auto play = [&](double seconds, const std::function<double(float)>& draw,
                          double settle, double& late_seconds) {
        int changes = 0;
        for (double t = 0; t < seconds;) {
            const double dt = std::ceil(draw(last) / (1000.0 * kFrame) - 1e-9) * kFrame;
            if (t > settle && dt > kFrame) late_seconds += dt;
            const float s = g.frame(2.0, dt);
            changes += s != last ? 1 : 0;
            last = s;
            t += dt;
        }
        return changes;
    };
    double late_seconds = 0.0;
    const int changes = play(150.0, fill_bound(30.0), 20.0, late_seconds);
    // Down to where the drawing fits a slot, a little under the fit's 0.73...
    EXPECT_GE(g.scale(), 0.6f);
    EXPECT_LE(fill_bound(30.0)(g.scale()), 1000.0 * kFrame);
    // ...and a scale that came late is tried again only now and then, less often each time.
    EXPECT_LT(late_seconds, 130.0 * 0.1);
    EXPECT_LE(changes, 8);
    // The drawing gets cheap (another tab closed): back to full within a few minutes.
    play(300.0, fill_bound(8.0), 300.0, late_seconds);
    EXPECT_EQ(g.scale(), 1.0f);
}

}  // namespace
}  // namespace qv
