#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

// Loading screens wait for the renderer's shaders of the world behind them. Headless there is no
// renderer, so the figure is set by hand here as the window's renderer would set it.

namespace qv {
namespace {

class ShaderWaitTest : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.engine.frame(1.0 / 60.0);
    }
    bool active(const char* name) {
        GameObject* o = game.engine.scenes().find(name, true);
        EXPECT_NE(o, nullptr) << name;
        return o && o->active_in_hierarchy();
    }
    float& ready() { return game.engine.app().shaders_ready; }
    testing::HeadlessGame game;
};

TEST_F(ShaderWaitTest, TheMainMenuLoadingScreenLiftsOnceTheShadersAreReady) {
    game.engine.scenes().load_now("MainMenu");
    ready() = 0.5f;
    frames(60 * 5);  // well past the screen's own 3.3 s
    EXPECT_TRUE(active("mainloading"));
    EXPECT_FALSE(active("mainpanel"));
    GameObject* fill = game.engine.scenes().find("LoadingFill", true);
    ASSERT_NE(fill, nullptr);
    EXPECT_LE(fill->get<Image>()->fill_amount, 0.9f * 0.5f + 1e-4f) << "the bar waits too";
    ready() = 1.0f;
    frames(2);
    EXPECT_FALSE(active("mainloading"));
    EXPECT_TRUE(active("mainpanel"));
}

TEST_F(ShaderWaitTest, ALevelIsCoveredUntilItsShadersAreReady) {
    game.engine.store().set_int(keys::Level, 1);
    game.engine.scenes().load_now("NewMainScene");
    // What the previous screen's renderer left says nothing of this level: the first frame
    // keeps the cover however it reads.
    frames(1);
    EXPECT_TRUE(active("ReadyCover"));
    ready() = 0.25f;
    frames(30);
    EXPECT_TRUE(active("ReadyCover"));
    ready() = 1.0f;
    frames(1);
    EXPECT_FALSE(active("ReadyCover"));
}

}  // namespace
}  // namespace qv
