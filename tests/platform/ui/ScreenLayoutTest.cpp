#include <gtest/gtest.h>

#include <string>

#include "platform/app/Engine.h"
#include "platform/render/CanvasMapping.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace qv {
namespace {

// Lays the widgets out for a window of `size` points with `insets` until it goes.
struct ScopedScreen {
    ScopedScreen(glm::vec2 size, SafeInsets insets = {}) {
        ScreenLayout::set_current(CanvasMapping::fit(size).screen_layout(insets));
    }
    ~ScopedScreen() { ScreenLayout::set_current(ScreenLayout{}); }
};

// What a screen of each phone's shape shows: a full-screen backdrop with a back button in its
// corner, a corner pedal, and a centred panel.
class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.add_system(ui);
        engine.scenes().register_scene("S", [this](SceneBuild& b) {
            Scene& s = b.scene();
            backdrop = &s.create("Backdrop").add<Panel>();
            backdrop->rect.stretch = true;
            backdrop->colour.a = 1.0f;
            back = &s.create("Back", &backdrop->object()).add<Button>();
            back->rect = UiRect{{0, 0}, {0, 0}, {24, 24}, {150, 64}};
            pedal = &s.create("Gas").add<Button>();
            pedal->rect = UiRect{{1, 1}, {1, 1}, {-30, -30}, {130, 170}};
            panel = &s.create("Panel").add<Panel>();
            panel->rect = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 380}};
        });
        engine.scenes().load_now("S");
        engine.frame(1.0 / 60.0);
    }
    void TearDown() override { engine.scenes().unload_all(); }

    Engine engine{SettingsStore::in_memory()};
    UiSystem ui{engine};
    Panel* backdrop = nullptr;
    Button* back = nullptr;
    Button* pedal = nullptr;
    Panel* panel = nullptr;
};

TEST_F(ScreenLayoutTest, AnchoredToTheRealEdgesOfEveryShape) {
    struct Case {
        const char* name;
        glm::vec2 window;  // points
        SafeInsets insets;  // points
        UiBox screen;       // expected, reference points
        UiBox safe;
    };
    const Case cases[] = {
        {"16:9", {1280, 720}, {}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {"16:9 at 1920x1080", {1920, 1080}, {}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        // 1.5 points a reference point: the screen reaches 160 past each side.
        {"20:9", {2400, 1080}, {}, {-160, 0, 1600, 720}, {-160, 0, 1600, 720}},
        // A notch on the left and a gesture bar: 120 and 30 points are 80 and 20 reference.
        {"20:9 with a notch", {2400, 1080}, {120, 0, 0, 30}, {-160, 0, 1600, 720},
         {-80, 0, 1520, 700}},
        {"800x480", {800, 480}, {}, {0, -24, 1280, 768}, {0, -24, 1280, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedScreen shape(c.window, c.insets);
        const ScreenLayout& l = ScreenLayout::current();
        EXPECT_FALSE(l.portrait());
        for (auto [got, want] : {std::pair{l.screen, c.screen}, std::pair{l.safe, c.safe}}) {
            EXPECT_NEAR(got.x, want.x, 0.01f);
            EXPECT_NEAR(got.y, want.y, 0.01f);
            EXPECT_NEAR(got.w, want.w, 0.01f);
            EXPECT_NEAR(got.h, want.h, 0.01f);
        }
        // The backdrop covers the whole screen (notch and bar too); what it holds keeps clear.
        EXPECT_EQ(backdrop->box(), c.screen);
        EXPECT_TRUE(UiSystem::covers_screen(ui.visible_elements()));
        EXPECT_NEAR(back->box().x, c.safe.x + 24, 0.01f);
        EXPECT_NEAR(back->box().y, c.safe.y + 24, 0.01f);
        const UiBox g = pedal->box();
        EXPECT_NEAR(g.x + g.w, c.safe.x + c.safe.w - 30, 0.01f);
        EXPECT_NEAR(g.y + g.h, c.safe.y + c.safe.h - 30, 0.01f);
        // The panel keeps its size, centred on the safe area.
        const UiBox p = panel->box();
        EXPECT_NEAR(p.x + p.w * 0.5f, c.safe.x + c.safe.w * 0.5f, 0.01f);
        EXPECT_NEAR(p.y + p.h * 0.5f, c.safe.y + c.safe.h * 0.5f, 0.01f);
        EXPECT_FLOAT_EQ(p.w, 600.0f);
        // Taps find the widgets where they are drawn.
        int clicks = 0;
        pedal->on_click.clear();
        pedal->on_click.add(*pedal, [&clicks] { ++clicks; });
        ui.click_at({g.x + 5, g.y + 5});
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(ScreenLayoutTest, PortraitShowsTheNoticeAndTakesEveryTap) {
    ScopedScreen shape({1080, 2400});
    ASSERT_TRUE(ScreenLayout::current().portrait());
    int clicks = 0;
    pedal->on_click.clear();
    pedal->on_click.add(*pedal, [&clicks] { ++clicks; });
    const UiBox g = pedal->box();
    ui.click_at({g.x + 5, g.y + 5});
    EXPECT_EQ(clicks, 0);
    back->is_back_button = true;
    back->on_click.clear();
    back->on_click.add(*back, [&clicks] { ++clicks; });
    EXPECT_TRUE(ui.press_back());  // taken by the notice, not the back button behind it
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScreenLayoutTest, TurningToPortraitPressesThePauseButtonOnce) {
    int pauses = 0;
    Button* pause = &engine.scenes().active().create("PauseBtn").add<Button>();
    pause->bind_action(*pause, "Pause");
    pause->on_click.add(*pause, [&pauses] { ++pauses; });
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(pauses, 0);
    {
        ScopedScreen shape({1080, 2400});
        for (int f = 0; f < 3; ++f) engine.frame(1.0 / 60.0);
        EXPECT_EQ(pauses, 1) << "once, as it turns";
    }
    engine.frame(1.0 / 60.0);  // back to landscape: nothing pressed
    EXPECT_EQ(pauses, 1);
    ScopedScreen again({1080, 2400});
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(pauses, 2);
}

TEST(ScreenLayout, InsetsWiderThanTheScreenLeaveNoNegativeArea) {
    const ScreenLayout l =
        ScreenLayout::from_window(UiBox{0, 0, 1280, 720}, 1.0f, SafeInsets{900, 0, 900, 0});
    EXPECT_EQ(l.safe.w, 0.0f);
    EXPECT_GE(l.safe.x, 0.0f);
    EXPECT_LE(l.safe.x, 1280.0f);
}

}  // namespace
}  // namespace qv
