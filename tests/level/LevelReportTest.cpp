#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "scenes/LevelReport.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

// The difficulty report over the shipped levels: each is won, and the levels get harder from one
// panel of the level selection to the next.
TEST(LevelReport, TheRampRisesThroughThePanels) {
    testing::HeadlessGame game;
    const std::vector<LevelDifficulty> rows = measure_levels(game.engine, 0);
    ASSERT_EQ(rows.size(), 25u);
    struct Panel {
        double seconds = 0;
        double metres = 0;
        int levels = 0;
        float tightest = 10;
    };
    std::map<std::string, Panel> panels;
    for (const LevelDifficulty& r : rows) {
        EXPECT_GE(r.autopilot_s, 0) << "level " << r.level << " not won";
        EXPECT_EQ(r.hits, 0) << "level " << r.level;
        Panel& p = panels[r.panel];
        p.seconds += r.autopilot_s;
        p.metres += r.route_m;
        ++p.levels;
        if (r.clearance_m >= 0) p.tightest = std::min(p.tightest, r.clearance_m);
    }
    const char* order[] = {"Beginner", "Advanced", "Expert"};
    for (int k = 1; k < 3; ++k) {
        const Panel& easier = panels[order[k - 1]];
        const Panel& harder = panels[order[k]];
        EXPECT_GT(harder.seconds / harder.levels, easier.seconds / easier.levels) << order[k];
        EXPECT_GT(harder.metres / harder.levels, easier.metres / easier.levels) << order[k];
        EXPECT_LE(harder.tightest, easier.tightest) << order[k];
    }
    // The tightest bays leave under half a metre a side for the widest car.
    EXPECT_LT(panels["Expert"].tightest, 0.25f);
}

TEST(LevelReport, CountsTheRouteAndItsReversals) {
    LevelData d;
    d.number = 21;
    d.start = {0, 10, 0};
    d.bay_width = 3.0f;
    d.route = {{0, 0, false}, {0, 5, true}, {0, 4, false}};  // 10 m on, 5 back, 1 on
    const LevelDifficulty r = level_difficulty(d);
    EXPECT_EQ(r.panel, "Expert");
    EXPECT_FLOAT_EQ(r.route_m, 16.0f);
    EXPECT_EQ(r.reversals, 2);
    EXPECT_GT(r.clearance_m, 0.0f);
    d.goal = LevelData::Goal::Trigger;
    EXPECT_LT(level_difficulty(d).clearance_m, 0.0f);  // a goal volume has no bay
}

}  // namespace
}  // namespace qv
