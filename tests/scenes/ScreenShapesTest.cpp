#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "level/Gamemanager.h"
#include "platform/ads/AdLayout.h"
#include "platform/ads/AdMobBridge.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/CanvasMapping.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"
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
// The driving scene last: the driving controls' checks read the scene left open.
const char* const kScenes[] = {"MainMenu", "Garage", "LevelSelection", "Sandbox", "NewMainScene"};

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

// Distance along the ray to triangle abc, if the ray meets it (either face).
std::optional<float> ray_meets(glm::vec3 from, glm::vec3 dir, glm::vec3 a, glm::vec3 b,
                               glm::vec3 c) {
    const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-9f) return std::nullopt;
    const glm::vec3 t = from - a;
    const float u = glm::dot(t, p) / det;
    const glm::vec3 q = glm::cross(t, e1);
    const float v = glm::dot(dir, q) / det;
    const float d = glm::dot(e2, q) / det;
    if (u < 0 || v < 0 || u + v > 1 || d <= 0) return std::nullopt;
    return d;
}

bool under(const GameObject& o, const GameObject* root) {
    for (const GameObject* p = &o; p; p = p->parent()) {
        if (p == root) return true;
    }
    return false;
}

// Whether the ray from `from` along `dir` (unit) meets a drawn mesh of the scene within `far`
// (of `only` and what hangs under it, when given).
bool meets_a_mesh(Scene& scene, glm::vec3 from, glm::vec3 dir, float far,
                  const GameObject* only = nullptr) {
    for (const Component* c : scene.components()) {
        const auto* r = dynamic_cast<const MeshRenderer*>(c);
        if (!r || !r->mesh || !r->object().active_in_hierarchy()) continue;
        if (only && !under(r->object(), only)) continue;
        const glm::mat4 m = r->object().transform().world_matrix();
        const MeshData& data = r->mesh->data;
        for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            glm::vec3 v[3];
            for (int k = 0; k < 3; ++k) {
                v[k] = glm::vec3(m * glm::vec4(data.vertices[data.indices[i + k]].position, 1));
            }
            if (auto d = ray_meets(from, dir, v[0], v[1], v[2]); d && *d <= far) return true;
        }
    }
    return false;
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
            // Every full-screen panel, shown now or later, is square to the window's edge: a
            // rounded corner or a rim there shows the world through it, or looks like a box
            // left on the screen.
            for (const Component* c : game.engine.scenes().active().components()) {
                const auto* p = dynamic_cast<const Panel*>(c);
                if (p && p->rect.stretch && !p->object().parent() && p->colour.a > 0.0f) {
                    EXPECT_EQ(p->corner_radius, 0.0f) << name_of(p);
                    EXPECT_EQ(p->border_width, 0.0f) << name_of(p);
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
        // The steering mode's word hangs under the button that changes it.
        GameObject* mode = game.engine.scenes().active().find("SteeringModeBack", true);
        GameObject* steer = game.engine.scenes().active().find("stering", true);
        ASSERT_TRUE(mode && steer);
        const UiBox m = mode->get<UiElement>()->box(), b = steer->get<UiElement>()->box();
        EXPECT_NEAR(m.x + m.w / 2, b.x + b.w / 2, 0.01f) << shape.name;
        EXPECT_GE(m.y, b.y + b.h) << shape.name;
        EXPECT_LE(m.y, b.y + b.h + 16) << shape.name;
    }
}

// Every button and slider of every screen, shown now or later, is a thumb's size (44 points,
// about 7 mm) on the small phone shapes, and the pedals and steering buttons of the driving
// controls too.
TEST_F(ScreenShapesTest, EveryButtonIsAThumbTallOnSmallPhones) {
    constexpr float kThumb = 44.0f;  // window points
    const char* const kPads[] = {"Gas", "Brake", "Reverse", "SteerLeft", "SteerRight"};
    for (glm::vec2 window : {glm::vec2(915, 412), glm::vec2(800, 480)}) {
        ScreenLayout::set_current(CanvasMapping::fit(window).screen_layout({}));
        const float scale = ScreenLayout::current().scale;
        for (const char* scene : kScenes) {
            SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)) + " " +
                         scene);
            open(scene);
            Scene& active = game.engine.scenes().active();
            for (const Component* c : active.components()) {
                const auto* e = dynamic_cast<const UiElement*>(c);
                if (dynamic_cast<const Button*>(c) || dynamic_cast<const Slider*>(c)) {
                    EXPECT_GE(e->box().h * scale, kThumb - 1e-3f) << name_of(c);
                }
            }
            if (std::string_view(scene) != "NewMainScene") continue;
            for (const char* pad : kPads) {
                GameObject* o = active.find(pad, true);
                ASSERT_TRUE(o && o->get<UiElement>()) << pad;
                EXPECT_GE(o->get<UiElement>()->box().h * scale, kThumb - 1e-3f) << pad;
            }
        }
    }
}

// The line that says progress is not being saved can show on any screen at any moment, so it
// must not hide a text or a button (a title, a pedal's label) of any panel the screen may open,
// at any shape.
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
                bool own = false;  // the line's own text
                for (GameObject* o = &c->object(); o; o = o->parent()) own |= o == strip;
                const bool shows = dynamic_cast<const Text*>(c) || dynamic_cast<const Button*>(c);
                if (!e || own || !shows) continue;
                EXPECT_FALSE(line.overlaps(e->box())) << name_of(c);
            }
        }
    }
}

// A prompt opened over a menu covers none of the cash in the corner: a box half over another
// reads as a slip of the layout. At every shape.
TEST_F(ScreenShapesTest, PromptsLeaveTheCashWhole) {
    const struct {
        const char* scene;
        const char* prompt;
    } kPrompts[] = {
        {"MainMenu", "SettingPanelObj"},        {"MainMenu", "ExitPanelObj"},
        {"MainMenu", "lesscashPanel"},          {"MainMenu", "UnlockAllCarVideoPanel"},
        {"MainMenu", "NoticePanel"},            {"Garage", "LessCashBox"},
    };
    for (const Shape& shape : kShapes) {
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        for (const auto& p : kPrompts) {
            SCOPED_TRACE(std::string(shape.name) + " " + p.scene + " " + p.prompt);
            if (game.engine.scenes().active().name() != p.scene) open(p.scene);
            Scene& scene = game.engine.scenes().active();
            GameObject* prompt = scene.find(p.prompt, true);
            GameObject* cash = scene.find("CashPanel", true);
            ASSERT_TRUE(prompt && prompt->get<UiElement>() && cash && cash->get<UiElement>());
            EXPECT_FALSE(prompt->get<UiElement>()->box().overlaps(cash->get<UiElement>()->box()));
        }
    }
}

// The outcome banner hangs on the screen's bottom edge under the level's panels: no button of
// the won and lost panels lies under it, nor any of the replay's bar (where a late banner may
// still show), at any shape.
TEST_F(ScreenShapesTest, TheOutcomeBannerCoversNoButtonNorTheReplayBar) {
    const BannerSize size = AdMobBridge::kStandardBanner;
    for (const Shape& shape : kShapes) {
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        const UiBox safe = ScreenLayout::current().safe;
        const AdRect screen{int(std::ceil(safe.x)), int(std::ceil(safe.y)),
                            int(std::floor(safe.x + safe.w)) - int(std::ceil(safe.x)),
                            int(std::floor(safe.y + safe.h)) - int(std::ceil(safe.y))};
        const AdRect a =
            *banner_rect(AdMobBridge::kBottomCentre, size.width, size.height, 0, screen);
        const UiBox banner{float(a.x), float(a.y), float(a.width), float(a.height)};
        open("NewMainScene");
        Scene& scene = game.engine.scenes().active();
        for (const char* holder : {"LevelCompletePanel", "levelfailpanel", "ReplayBar"}) {
            SCOPED_TRACE(std::string(shape.name) + " " + holder);
            GameObject* o = scene.find(holder, true);
            ASSERT_TRUE(o);
            o->set_active(true);
            if (std::string_view(holder) == "ReplayBar") {
                EXPECT_FALSE(banner.overlaps(o->get<UiElement>()->box()));
            }
            for (const Component* c : scene.components()) {
                const auto* b = dynamic_cast<const Button*>(c);
                bool inside_holder = false;
                for (GameObject* p = &c->object(); p; p = p->parent()) inside_holder |= p == o;
                if (!b || !inside_holder) continue;
                EXPECT_FALSE(banner.overlaps(b->box())) << name_of(b);
            }
            o->set_active(false);
        }
    }
}

// The loading screens show a banner in the top left corner while they load: their words stand
// clear of it at every shape.
TEST_F(ScreenShapesTest, TheLoadingScreensWordsStandClearOfTheirBanners) {
    const struct {
        const char* scene;
        const char* screen;
        BannerSize banner;  // as their loading sequences ask for it
    } kScreens[] = {{"MainMenu", "mainloading", {500, 280}},
                    {"LevelSelection", "loadingscreen", AdMobBridge::kMediumRectangle}};
    for (const Shape& shape : kShapes) {
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        const UiBox safe = ScreenLayout::current().safe;
        const UiBox banner{std::ceil(safe.x), std::ceil(safe.y), 0, 0};
        for (const auto& l : kScreens) {
            SCOPED_TRACE(std::string(shape.name) + " " + l.screen);
            open(l.scene);
            GameObject* screen = game.engine.scenes().active().find(l.screen, true);
            ASSERT_TRUE(screen);
            const UiBox ad{banner.x, banner.y, float(l.banner.width), float(l.banner.height)};
            int words = 0;
            for (const Component* c : game.engine.scenes().active().components()) {
                const auto* t = dynamic_cast<const Text*>(c);
                if (!t || t->object().parent() != screen) continue;
                ++words;
                EXPECT_FALSE(ad.overlaps(t->box())) << name_of(t);
            }
            EXPECT_GT(words, 0);
        }
    }
}

// The car screens keep their choices in one row: whichever of them show stand centred together,
// so a button left alone (the others hidden for this car) is in the middle, at every shape.
TEST_F(ScreenShapesTest, TheCarScreensChoicesStandCentredTogether) {
    const struct {
        const char* what;
        const char* open;  // the main menu button that opens the screen
        int steps;         // presses of the screen's next-car arrow
        const char* next;  // that arrow
        std::vector<const char*> shown;  // left to right
    } kCases[] = {
        {"car panel, the free car", "ClickBeginer", 0, "NextBtn", {"SelectBtn"}},
        {"car panel, a locked car", "ClickBeginer", 1, "NextBtn",
         {"UnlockButton", "btn_watchVideoToUCar"}},
        {"showroom, the free car", "Showroom", 0, "ShowroomNext", {"ShowroomSelect", "ShowroomBuy"}},
        {"showroom, a locked car", "Showroom", 1, "ShowroomNext", {"ShowroomBuy"}},
    };
    for (const Shape& shape : kShapes) {
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        const UiBox screen = ScreenLayout::current().safe;
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(shape.name) + " " + c.what);
            open("MainMenu");
            Scene& scene = game.engine.scenes().active();
            GameObject* opener = scene.find(c.open, true);
            ASSERT_TRUE(opener && opener->get<Button>() && opener->get<Button>()->click());
            for (int k = 0; k < 90; ++k) game.engine.frame(kFrame);
            for (int k = 0; k < c.steps; ++k) {
                ASSERT_TRUE(scene.find(c.next, true)->get<Button>()->click());
                game.engine.frame(kFrame);
            }
            float left = 0, right = 0;
            std::vector<std::string> seen;
            for (UiElement* e : game.ui.visible_elements()) {
                for (const char* name : c.shown) {
                    if (e->object().name() != name) continue;
                    const UiBox b = e->box();
                    left = seen.empty() ? b.x : std::min(left, b.x);
                    right = seen.empty() ? b.x + b.w : std::max(right, b.x + b.w);
                    seen.push_back(name);
                }
            }
            ASSERT_EQ(seen.size(), c.shown.size());
            EXPECT_NEAR((left + right) / 2, screen.x + screen.w / 2, 0.01f);
        }
    }
}

// A car not the player's yet wears a "LOCKED" badge on the car screens: the badge lies over no
// part of the car turning on the turntable behind it (the tallest, the van, included), at any
// moment of its turn and at every shape.
TEST_F(ScreenShapesTest, TheLockedBadgeCoversNoPartOfTheCar) {
    struct Case {
        std::string scene, camera, open, choose, badge, car;
        int steps;  // presses of `choose`
    };
    std::vector<Case> cases;
    for (int n = 2; n <= 6; ++n) {
        cases.push_back({"Garage", "GarageCamera", "", "Clickcar" + std::to_string(n),
                         "lockImage[" + std::to_string(n - 2) + "]",
                         "Cars[" + std::to_string(n - 1) + "]", 1});
    }
    for (int n = 1; n <= 4; ++n) {
        cases.push_back({"MainMenu", "MenuCamera", "ClickBeginer", "NextCharacter",
                         "UnlockImage[" + std::to_string(n) + "]", "Car[" + std::to_string(n) + "]",
                         n});
    }
    for (const Shape& shape : kShapes) {
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        const UiBox screen = ScreenLayout::current().screen;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shape.name) + " " + c.scene + " " + c.badge);
            open(c.scene.c_str());
            Scene& scene = game.engine.scenes().active();
            if (!c.open.empty()) {
                ASSERT_TRUE(game.ui.find_button(c.open) && game.ui.find_button(c.open)->click());
                for (int f = 0; f < 90; ++f) game.engine.frame(kFrame);  // the camera has moved
            }
            for (int k = 0; k < c.steps; ++k) {
                ASSERT_TRUE(game.ui.find_button(c.choose) && game.ui.find_button(c.choose)->click());
                game.engine.frame(kFrame);
            }
            GameObject* badge = scene.find(c.badge, true);
            GameObject* cam = scene.find(c.camera, true);
            GameObject* car = scene.find(c.car, true);
            ASSERT_TRUE(badge && badge->active_self() && cam && cam->get<Camera>() && car);
            const bool modelled = std::any_of(
                scene.components().begin(), scene.components().end(), [&](const Component* m) {
                    return dynamic_cast<const MeshRenderer*>(m) && under(m->object(), car);
                });
            ASSERT_TRUE(modelled) << c.car << " is not the car on the turntable";
            const Camera& view = *cam->get<Camera>();
            const float up = std::tan(glm::radians(view.field_of_view) / 2);
            const float across = up * shape.window.x / shape.window.y;
            for (int moment = 0; moment < 8; ++moment) {
                for (int f = 0; f < 25; ++f) game.engine.frame(kFrame);  // the car turns on
                const glm::mat4 to_world = cam->transform().world_matrix();
                const UiBox b = badge->get<UiElement>()->box();
                for (int i = 0; i <= 4; ++i) {
                    for (int j = 0; j <= 2; ++j) {
                        const glm::vec2 p{b.x + b.w * i / 4.0f, b.y + b.h * j / 2.0f};
                        const float nx = (p.x - screen.x) / screen.w * 2 - 1;
                        const float ny = 1 - (p.y - screen.y) / screen.h * 2;
                        const glm::vec3 dir = glm::normalize(
                            glm::vec3(to_world * glm::vec4(nx * across, ny * up, -1, 0)));
                        EXPECT_FALSE(
                            meets_a_mesh(scene, glm::vec3(to_world[3]), dir, view.far_clip, car))
                            << "the car under the badge at (" << p.x << ", " << p.y << ")";
                    }
                }
            }
        }
    }
}

// Every screen's way back (Back or Home in the top left corner) is the same button in the same
// place, so the thumb finds it where it was on the last screen.
TEST_F(ScreenShapesTest, EveryScreensWayBackIsInOnePlace) {
    const struct {
        const char* scene;
        const char* open;  // the main menu button that opens the screen, if any
        const char* back;
    } kScreens[] = {{"MainMenu", "ClickBeginer", "CarPanelBack"},
                    {"MainMenu", "Showroom", "ShowroomHome"},
                    {"Garage", nullptr, "HomeButton"},
                    {"LevelSelection", nullptr, "BackButton"}};
    for (const Shape& shape : kShapes) {
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        std::optional<UiBox> first;
        for (const auto& c : kScreens) {
            SCOPED_TRACE(std::string(shape.name) + " " + c.back);
            open(c.scene);
            Scene& scene = game.engine.scenes().active();
            if (c.open) {
                GameObject* opener = scene.find(c.open, true);
                ASSERT_TRUE(opener && opener->get<Button>() && opener->get<Button>()->click());
                game.engine.frame(kFrame);
            }
            GameObject* back = scene.find(c.back, true);
            ASSERT_TRUE(back && back->active_in_hierarchy() && back->get<Button>());
            const UiBox b = back->get<Button>()->box();
            if (!first) first = b;
            EXPECT_EQ(b, *first);
        }
    }
}

// With the level over the pause and steering buttons go; the camera button, left alone in the
// top row, stands in the corner, where the pause button was, not in a gap.
TEST_F(ScreenShapesTest, TheCameraButtonLeftAloneStandsInTheCorner) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        open("NewMainScene");
        Scene& scene = game.engine.scenes().active();
        const UiBox pause = scene.find("PauseBtn", true)->get<UiElement>()->box();
        Gamemanager::LevelComplete = 1;
        game.engine.frame(kFrame);
        ASSERT_TRUE(scene.find("LevelCompletePanel", true)->active_self());
        ASSERT_FALSE(scene.find("PauseBtn", true)->active_self());
        GameObject* camera = scene.find("CameraBtn", true);
        ASSERT_TRUE(camera && camera->active_in_hierarchy());
        EXPECT_EQ(camera->get<UiElement>()->box(), pause);
    }
}

// The best stars on the level buttons read on every shape (at least 22 window points: smaller,
// a hollow star is a smudge) and still fit their room under the button's number.
TEST_F(ScreenShapesTest, BestStarsAreReadableAndFitTheirButtonAtEveryShape) {
    game.engine.store().set_int(keys::level_stars(1), 2);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ScreenLayout::set_current(CanvasMapping::fit(shape.window).screen_layout({}));
        open("LevelSelection");
        GameObject* stars = game.engine.scenes().active().find("BestStars", true);
        ASSERT_TRUE(stars && stars->get<Text>());
        const Text& t = *stars->get<Text>();
        ASSERT_FALSE(t.text.empty());
        EXPECT_GE(t.drawn_size() * ScreenLayout::current().scale, 22.0f - 1e-3f);
        EXPECT_LE(t.drawn_size(), t.box().h);
    }
}

// The main menu's showroom reaches every edge of the window, in the main view and in the car
// view, on every shape: nothing of the bare clear colour shows round it.
TEST_F(ScreenShapesTest, TheMainMenuBackdropFillsTheScreen) {
    for (const Shape& shape : kShapes) {
        open("MainMenu");
        Scene& scene = game.engine.scenes().active();
        for (const char* view : {"main view", "car view"}) {
            SCOPED_TRACE(std::string(shape.name) + " " + view);
            if (std::string(view) == "car view") {
                Button* cars = game.ui.find_button("ClickBeginer");
                ASSERT_TRUE(cars && cars->click());
                for (int f = 0; f < 90; ++f) game.engine.frame(kFrame);  // the camera has moved
            }
            GameObject* cam = scene.find("MenuCamera", true);
            ASSERT_TRUE(cam && cam->get<Camera>());
            const Camera& c = *cam->get<Camera>();
            const glm::mat4 to_world = cam->transform().world_matrix();
            const float up = std::tan(glm::radians(c.field_of_view) / 2);
            const float across = up * shape.window.x / shape.window.y;
            // Points round the window's border, -1..1 each way.
            for (int k = 0; k <= 8; ++k) {
                const float t = -1.0f + k / 4.0f;
                for (glm::vec2 p : {glm::vec2(-1, t), glm::vec2(1, t), glm::vec2(t, -1),
                                    glm::vec2(t, 1)}) {
                    const glm::vec3 dir = glm::normalize(
                        glm::vec3(to_world * glm::vec4(p.x * across, p.y * up, -1, 0)));
                    EXPECT_TRUE(meets_a_mesh(scene, glm::vec3(to_world[3]), dir, c.far_clip))
                        << "nothing drawn at (" << p.x << ", " << p.y << ")";
                }
            }
        }
    }
}

}  // namespace
}  // namespace qv
