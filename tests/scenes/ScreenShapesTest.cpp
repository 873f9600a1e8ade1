#include <gtest/gtest.h>

#include <string>

#include "platform/render/CanvasMapping.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Widgets.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Shape {
    const char* name;
    glm::vec2 window;  // points
};
constexpr Shape kShapes[] = {{"1280x720", {1280, 720}},
                             {"20:9 2400x1080", {2400, 1080}},
                             {"800x480", {800, 480}}};
const char* const kScenes[] = {"MainMenu", "Garage", "LevelSelection", "NewMainScene"};

bool inside(const UiBox& b, const UiBox& screen) {
    constexpr float e = 0.01f;
    return b.x >= screen.x - e && b.y >= screen.y - e && b.x + b.w <= screen.x + screen.w + e &&
           b.y + b.h <= screen.y + screen.h + e;
}

std::string name_of(const Component* c) {
    std::string path = c->object().name();
    for (GameObject* p = c->object().parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

class ScreenShapesTest : public ::testing::Test {
protected:
    void open(const char* scene) {
        game.engine.scenes().load_now(scene);
        for (int f = 0; f < 240; ++f) game.engine.frame(kFrame);  // past the loading screens
    }
    void TearDown() override { ScreenLayout::set_current(ScreenLayout{}); }
    testing::HeadlessGame game;
};

// Every text of every screen, shown now or later (panels, prompts, notices), is readable on the
// smallest screen the game is made for.
TEST_F(ScreenShapesTest, TextIsReadableOnAnEightHundredByFourEightyScreen) {
    ScreenLayout::set_current(CanvasMapping::fit({800, 480}).screen_layout({}));
    const float px = ScreenLayout::kSmallestText * ScreenLayout::current().scale;
    EXPECT_GE(px, 14.0f);
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        open(scene);
        for (const Component* c : game.engine.scenes().active().components()) {
            float size = 0;
            if (const auto* t = dynamic_cast<const Text*>(c)) size = t->font_size;
            if (const auto* b = dynamic_cast<const Button*>(c); b && !b->label.empty()) {
                size = b->font_size;
            }
            if (size > 0) {
                EXPECT_GE(size, ScreenLayout::kSmallestText) << name_of(c);
            }
        }
    }
}

// On every landscape shape the buttons lie on the screen, full-screen panels cover all of it, and
// the driving controls keep to its real edges, where the thumbs are.
TEST_F(ScreenShapesTest, ButtonsOnScreenAndFullScreenPanelsCoverIt) {
    for (const Shape& shape : kShapes) {
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        const ScreenLayout& l = ScreenLayout::current();
        for (const char* scene : kScenes) {
            SCOPED_TRACE(std::string(shape.name) + " " + scene);
            open(scene);
            for (UiElement* e : game.ui.visible_elements()) {
                if (dynamic_cast<Button*>(e)) {
                    EXPECT_TRUE(inside(e->box(), l.screen)) << name_of(e);
                }
                const auto* p = dynamic_cast<const Panel*>(e);
                if (p && p->rect.stretch && !p->object().parent()) {
                    EXPECT_EQ(p->box(), l.screen) << name_of(p);
                }
            }
        }
        GameObject* gas = game.engine.scenes().active().find("Gas", true);
        GameObject* left = game.engine.scenes().active().find("SteerLeft", true);
        ASSERT_TRUE(gas && left);
        const UiBox g = gas->get<UiElement>()->box(), s = left->get<UiElement>()->box();
        EXPECT_NEAR(g.x + g.w, l.safe.x + l.safe.w - 30, 0.01f) << shape.name;
        EXPECT_NEAR(s.x, l.safe.x + 30, 0.01f) << shape.name;
        EXPECT_NEAR(g.y + g.h, l.safe.y + l.safe.h - 30, 0.01f) << shape.name;
    }
}

// The line that says progress is not being saved can show on any screen at any moment, so it
// must not hide a title or a button of any panel the screen may open, at any shape.
TEST_F(ScreenShapesTest, TheSaveStatusLineCoversNoTitleOrButton) {
    for (const Shape& shape : kShapes) {
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        for (const char* scene : kScenes) {
            SCOPED_TRACE(std::string(shape.name) + " " + scene);
            open(scene);
            GameObject* strip = game.engine.scenes().active().find("SaveStatusStrip", true);
            ASSERT_TRUE(strip && strip->get<UiElement>());
            const UiBox line = strip->get<UiElement>()->box();
            for (const Component* c : game.engine.scenes().active().components()) {
                const auto* e = dynamic_cast<const UiElement*>(c);
                const bool title = dynamic_cast<const Text*>(c) &&
                                   c->object().name().find("Title") != std::string::npos;
                if (!e || !(title || dynamic_cast<const Button*>(c))) continue;
                EXPECT_FALSE(line.overlaps(e->box())) << name_of(c);
            }
        }
    }
}

}  // namespace
}  // namespace qv
