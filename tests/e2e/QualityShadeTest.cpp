// A covered deck at each graphics quality: the concrete over it keeps the sun off its floor at
// Low as at High.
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

class QualityShadeTest : public test::SaveFolderTest {};

// Level 11 a few seconds in, under the deck above, with the quality saved before the game
// starts (it holds from the first frame).
double covered_floor(const fs::path& dir, int quality) {
    const std::vector<std::string> args{"--console", "--data-dir", dir.string()};
    const std::string err = (dir / "err.txt").string();
    {
        testing::GameProcess g(QUORVALE_BIN, args, err);
        g.send(json({{"cmd", "set"}, {"key", "GraphicsQuality"}, {"int", quality}}).dump());
        EXPECT_EQ(g.quit(), 0);
    }
    testing::GameProcess g(QUORVALE_BIN, args, err);
    auto ask = [&g](const json& cmd) { return json::parse(g.send(cmd.dump()), nullptr, false); };
    EXPECT_TRUE(ask({{"cmd", "window"}, {"width", 1280}, {"height", 720}})["ok"]);
    EXPECT_TRUE(ask({{"cmd", "set"}, {"key", "Level"}, {"int", 11}})["ok"]);
    EXPECT_TRUE(ask({{"cmd", "load"}, {"scene", "NewMainScene"}})["ok"]);
    bool playing = false;
    for (int i = 0; i < 400 && !playing; ++i) {
        playing = ask({{"cmd", "active"}, {"name", "Gas"}}).value("active", false);
        if (!playing) ask({{"cmd", "frames"}, {"n", 5}});
    }
    EXPECT_TRUE(playing);
    // Eight seconds of the route take the car in under the first deck.
    ask({{"cmd", "frames"}, {"n", 240}});
    ask({{"cmd", "autopilot"}, {"on", true}});
    for (int s = 0; s < 8; s += 2) ask({{"cmd", "seconds"}, {"s", 2.0}});
    const fs::path shot = dir / ("quality" + std::to_string(quality) + ".png");
    EXPECT_TRUE(ask({{"cmd", "screenshot"}, {"path", shot.string()}})["ok"]);
    EXPECT_EQ(g.quit(), 0);
    std::string error;
    const Bitmap img = load_image(shot.string(), &error);
    EXPECT_EQ(img.width, 1280) << error;
    return img.width > 0 ? testing::lower_half_mean(img) : 0.0;
}

TEST_F(QualityShadeTest, LowKeepsTheSunOffACoveredFloorAsHighDoes) {
    const double high = covered_floor(dir, 1);
    const double low = covered_floor(dir, 2);
    // Lit through the concrete, Low's floor came out more than twice as bright as High's.
    EXPECT_GT(high, 20.0);
    EXPECT_NEAR(low, high, high * 0.2) << "High " << high << ", Low " << low;
}

}  // namespace
}  // namespace qv
