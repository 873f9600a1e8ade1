// A night level as a player sees it in a window: bright enough below the horizon to drive by,
// at its start and with the car's beams on the road.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/Bitmap.h"
#include "support/GameProcess.h"
#include "support/LowerHalf.h"
#include "support/StoreTestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class NightLevelTest : public test::SaveFolderTest {};

TEST_F(NightLevelTest, TheLowerScreenIsBrightEnoughToDriveBy) {
    testing::GameProcess g(QUORVALE_BIN, {"--console", "--data-dir", dir.string()},
                           (dir / "err.txt").string());
    auto ask = [&g](const json& cmd) { return json::parse(g.send(cmd.dump()), nullptr, false); };
    ASSERT_TRUE(ask({{"cmd", "window"}, {"width", 1280}, {"height", 720}})["ok"]);
    for (const int level : {15, 25}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(ask({{"cmd", "set"}, {"key", "Level"}, {"int", level}})["ok"]);
        ASSERT_TRUE(ask({{"cmd", "load"}, {"scene", "NewMainScene"}})["ok"]);
        bool playing = false;
        for (int i = 0; i < 400 && !playing; ++i) {
            playing = ask({{"cmd", "active"}, {"name", "Gas"}}).value("active", false);
            if (!playing) ask({{"cmd", "frames"}, {"n", 5}});
        }
        ASSERT_TRUE(playing);
        for (const char* moment : {"start", "driving"}) {
            SCOPED_TRACE(moment);
            if (std::string(moment) == "driving") ask({{"cmd", "autopilot"}, {"on", true}});
            ask({{"cmd", "seconds"}, {"s", 4.0}});
            const fs::path shot = dir / (std::to_string(level) + moment + ".png");
            ASSERT_TRUE(ask({{"cmd", "screenshot"}, {"path", shot.string()}})["ok"]);
            std::string error;
            const Bitmap img = load_image(shot.string(), &error);
            ASSERT_EQ(img.width, 1280) << error;
            // About 25 by the level's own lamps alone.
            EXPECT_GE(testing::lower_half_mean(img), 45.0);
        }
    }
    EXPECT_EQ(g.quit(), 0);
}

}  // namespace
}  // namespace qv
