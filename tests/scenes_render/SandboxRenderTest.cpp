#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "launch/AssembledEngine.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Bitmap.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "sandbox/SandboxControls.h"
#include "scenes/GameScenes.h"

// The sandbox drawn by the real render system in a real window (under Xvfb), then read back and
// checked region by region: whole-image comparisons would break on every harmless change.

namespace qv {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Window pixels, x and y from the top-left.
struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

glm::vec3 rgb(const Bitmap& img, int x, int y) {
    const std::uint8_t* p = img.at(x, y);
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

template <class Test>
int count(const Bitmap& img, Region r, Test test) {
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(img.height, r.y + r.h); ++y) {
        for (int x = std::max(0, r.x); x < std::min(img.width, r.x + r.w); ++x) {
            n += test(rgb(img, x, y), x, y) ? 1 : 0;
        }
    }
    return n;
}

int count_near(const Bitmap& img, Region r, glm::vec3 colour, float tolerance) {
    return count(img, r, [&](glm::vec3 c, int, int) {
        return glm::all(glm::lessThanEqual(glm::abs(c - colour), glm::vec3(tolerance)));
    });
}

// Pixels of `r` where the two frames differ by more than a rounding step in some channel.
int count_changed(const Bitmap& a, const Bitmap& b, Region r) {
    return count(a, r, [&](glm::vec3 c, int x, int y) {
        const glm::vec3 d = glm::abs(c - rgb(b, x, y));
        return std::max({d.r, d.g, d.b}) > 3.0f / 255.0f;
    });
}

glm::vec3 mean(const Bitmap& img, Region r) {
    glm::vec3 sum(0.0f);
    const int n = count(img, r, [&](glm::vec3 c, int, int) {
        sum += c;
        return true;
    });
    return n > 0 ? sum / static_cast<float>(n) : sum;
}

float max_channel_difference(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
}

int area(Region r) {
    return r.w * r.h;
}

// The game's screen composed as the launcher does it, once for the suite (a GL context is slow
// to make); every test loads the sandbox afresh.
class SandboxRender : public ::testing::Test {
protected:
    struct Screen {
        std::unique_ptr<Window> window;
        std::unique_ptr<Renderer> renderer;
        std::unique_ptr<AssembledEngine> parts;
        RenderSystem* render = nullptr;
    };

    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() /
               ("qv-sandbox-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        screen_ = new Screen;
        std::string error;
        WindowSettings settings;
        settings.vsync = false;
        screen_->window = Window::create(settings, &error);
        ASSERT_NE(screen_->window, nullptr) << error;
        ASSERT_EQ(screen_->window->drawable_size(), glm::ivec2(kWidth, kHeight));
        screen_->renderer = Renderer::create({}, &error);
        ASSERT_NE(screen_->renderer, nullptr) << error;
        screen_->parts = std::make_unique<AssembledEngine>(
            EngineParts{nullptr, AudioSettings{}, screen_->window.get(), screen_->renderer.get()});
        screen_->render = screen_->parts->render();
        register_game_scenes(screen_->parts->engine());
    }
    static void TearDownTestSuite() {
        delete screen_;
        screen_ = nullptr;
        std::filesystem::remove_all(dir_);
    }

    void SetUp() override {
        ASSERT_NE(screen_, nullptr);
        ASSERT_NE(screen_->render, nullptr);
        ASSERT_TRUE(engine().scenes().load_now("Sandbox"));
        engine().frame(1.0 / 60.0);
        controls_ = engine().scenes().find_first<SandboxControls>();
        ASSERT_NE(controls_, nullptr);
    }

    static Engine& engine() { return screen_->parts->engine(); }

    // Runs one frame and returns what it drew.
    Bitmap capture() {
        const std::string path = (dir_ / ("frame" + std::to_string(shots_++) + ".png")).string();
        std::string error = "the frame was not drawn";
        screen_->render->request_screenshot(path, [&error](const std::string& e) { error = e; });
        engine().frame(1.0 / 60.0);
        EXPECT_TRUE(
            screen_->render->finish_screenshots(std::chrono::steady_clock::time_point::max()));
        EXPECT_EQ(error, "");
        Bitmap img = load_image(path, &error);
        EXPECT_EQ(img.width, kWidth) << error;
        return img;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(1.0 / 60.0);
    }

    template <class T>
    static T& widget(const char* name) {
        GameObject* o = engine().scenes().find(name);
        EXPECT_NE(o, nullptr) << name;
        T* w = o ? o->get<T>() : nullptr;
        if (!w) throw std::runtime_error(std::string(name) + " is missing");
        return *w;
    }

    // The canvas is 1280x720 reference points, so in this window a point is a pixel.
    static Region region_of(const UiElement& e) {
        const UiBox b = e.box();
        return {static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w),
                static_cast<int>(b.h)};
    }

    static void click(const UiElement& e) {
        const UiBox b = e.box();
        screen_->parts->ui().click_at({b.x + b.w * 0.5f, b.y + b.h * 0.5f});
    }

    // Where the sandbox camera shows a world point: a square of `half` pixels around it.
    static Region around(glm::vec3 world, int half) {
        Camera* cam = engine().scenes().find_first<Camera>();
        if (!cam) throw std::runtime_error("the sandbox has no camera");
        const Transform& t = cam->object().transform();
        CameraView view;
        view.view = glm::inverse(glm::translate(glm::mat4(1.0f), t.position()) *
                                 glm::mat4_cast(t.rotation()));
        view.fov_y_degrees = cam->field_of_view;
        view.near_plane = cam->near_clip;
        view.far_plane = cam->far_clip;
        const glm::vec4 clip =
            camera_projection(view, {kWidth, kHeight}) * view.view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
        const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
        return {x - half, y - half, 2 * half, 2 * half};
    }

    static glm::vec3 position_of(const char* name) {
        GameObject* o = engine().scenes().find(name);
        if (!o) throw std::runtime_error(std::string(name) + " is missing");
        return o->transform().position();
    }

    static inline Screen* screen_ = nullptr;
    static inline std::filesystem::path dir_;
    static inline int shots_ = 0;
    SandboxControls* controls_ = nullptr;
};

TEST_F(SandboxRender, SkyGroundAndObjectsAreDrawn) {
    const Bitmap img = capture();
    const Camera* cam = engine().scenes().find_first<Camera>();
    ASSERT_TRUE(cam->clear_colour.has_value());

    // Above the horizon, right of the panel: nothing but sky.
    const glm::vec3 sky = mean(img, {700, 20, 500, 100});
    EXPECT_LT(max_channel_difference(sky, glm::vec3(*cam->clear_colour)), 0.04f);
    // Open ground in front of the camera, well inside the fog's start.
    const glm::vec3 ground = mean(img, around({1.5f, 0.0f, 8.0f}, 12));
    EXPECT_GT(max_channel_difference(sky, ground), 0.2f);
    // Ground 80 m away is lost in the fog, which takes the sky's colour.
    const glm::vec3 far_ground = mean(img, around({3.0f, 0.0f, -66.0f}, 3));
    EXPECT_LT(max_channel_difference(sky, far_ground), 0.06f);

    // Each solid object shows its own surface, not the ground or sky behind it.
    const struct {
        const char* name;
        glm::vec3 lift;  // from the object's origin to a point of its visible surface
    } objects[] = {
        {"SandboxCar", {0, 0.8f, 0}},  // origin on the ground under the car
        {"StoneBlock", {0, 0, 0}},     // stone texture, lit side
        {"WoodCrate", {0, 0, 0}},      // wood planks, lit by the warm lamp too
        {"CheckerCube", {0, 0, 0}},    // checker
        {"Pillar", {0, 0, 0}},         // cylinder
        {"Ramp", {0, 0.5f, 0}},        // wedge, origin on the ground
    };
    for (const auto& o : objects) {
        const glm::vec3 c = mean(img, around(position_of(o.name) + o.lift, 4));
        EXPECT_GT(max_channel_difference(c, ground), 0.05f) << o.name;
        EXPECT_GT(max_channel_difference(c, sky), 0.05f) << o.name;
    }
}

TEST_F(SandboxRender, PanelTextIsDrawnInsideItsBox) {
    const Bitmap img = capture();
    const Text& text = widget<Text>("SandboxText");
    const Panel& panel = widget<Panel>("SandboxPanel");
    const Region box = region_of(text);
    ASSERT_GT(area(box), 0);

    // Glyphs in the text colour, on the panel's own colour (the panel is nearly opaque).
    const int glyph_pixels = count_near(img, box, glm::vec3(text.colour), 0.12f);
    EXPECT_GT(glyph_pixels, 150);
    EXPECT_GT(count_near(img, box, glm::vec3(panel.colour), 0.08f), area(box) / 2);

    // The panel's edge, right of the text box and above the buttons, holds no glyphs.
    const Region beside{box.x + box.w, box.y,
                        region_of(panel).x + region_of(panel).w - box.x - box.w, box.h};
    EXPECT_EQ(count_near(img, beside, glm::vec3(text.colour), 0.12f), 0);
}

TEST_F(SandboxRender, ChangeTextButtonChangesTheTextPixelsOnly) {
    const Text& text = widget<Text>("SandboxText");
    const Button& change = widget<Button>("ChangeTextButton");
    ASSERT_EQ(change.action(), "ChangeText");
    const Bitmap before = capture();

    click(change);  // a pointer press and release on the button, as a player clicks
    EXPECT_EQ(text.text, SandboxControls::messages()[1]);
    const Bitmap after = capture();

    const Region box = region_of(text);
    EXPECT_GT(count_changed(before, after, box), 200);
    EXPECT_GT(count_near(after, box, glm::vec3(text.colour), 0.12f), 150);  // new text, not none
    // The rest of the panel's top stays as it was.
    EXPECT_EQ(count_changed(before, after, region_of(widget<Text>("SandboxTitle"))), 0);
    EXPECT_EQ(count_changed(before, after, region_of(change)), 0);
}

TEST_F(SandboxRender, LampsButtonSwitchesThePointLights) {
    const Button& lamps = widget<Button>("LampsButton");
    ASSERT_EQ(controls_->Lamps.size(), 2u);
    // Ground a metre in front of the cool lamp, lit mostly by it.
    const Region lit =
        around(position_of("LampCool") * glm::vec3(1, 0, 1) + glm::vec3(0, 0, 1), 10);
    const Bitmap on = capture();

    click(lamps);
    for (const Light* l : controls_->Lamps) EXPECT_FALSE(l->enabled());
    EXPECT_EQ(lamps.label, "Lamps: off");
    const Bitmap off = capture();
    const glm::vec3 with = mean(on, lit), without = mean(off, lit);
    EXPECT_GT(with.b - without.b, 0.05f);                     // the cool lamp is blue-white
    EXPECT_GT(count_changed(on, off, region_of(lamps)), 50);  // its label changed

    click(lamps);
    EXPECT_LT(max_channel_difference(mean(capture(), lit), with), 0.01f);
}

TEST_F(SandboxRender, BeltTextureScrollsOverGameTime) {
    const Region belt = around(position_of("ConveyorBelt") + glm::vec3(0, 0.05f, 0), 20);
    const Region block = around(position_of("StoneBlock"), 10);
    const Bitmap first = capture();
    frames(10);
    const Bitmap later = capture();
    EXPECT_GT(count_changed(first, later, belt), area(belt) / 10);
    EXPECT_EQ(count_changed(first, later, block), 0);  // still things stay still

    engine().clock().set_time_scale(0.0f);  // paused: the belt stops with game time
    const Bitmap paused = capture();
    frames(10);
    EXPECT_EQ(count_changed(paused, capture(), belt), 0);
    engine().clock().set_time_scale(1.0f);
}

// The render system tells moving shadow casters from still ones by whether their place changed
// lately, so a block pushed along redraws only itself into the shadow map; a car, with its soft
// shadow under it, draws nothing there at all.
TEST_F(SandboxRender, OnlyWhatMovedIsDrawnIntoTheShadowMapAgain) {
    GameObject* car = engine().scenes().find("SandboxCar");
    ASSERT_NE(car, nullptr);
    GameObject* block = engine().scenes().find("StoneBlock");
    ASSERT_NE(block, nullptr);
    GameObject* barrier = engine().scenes().find("BarrierArm");
    ASSERT_NE(barrier, nullptr);
    barrier->set_active(false);  // it swings up and down all the time
    frames(2);
    const RenderStats& stats = screen_->renderer->stats();
    for (int i = 0; i < 5; ++i) {
        car->transform().set_position(car->transform().position() + glm::vec3(0.05f, 0, 0));
        engine().frame(1.0 / 60.0);
        EXPECT_EQ(stats.shadow_passes, 0) << "the car driving, frame " << i;
        EXPECT_EQ(stats.shadow_blobs, 1) << "the car driving, frame " << i;
    }
    const auto step = [&](bool move) {
        if (move) block->transform().set_position(block->transform().position() + glm::vec3(0.05f, 0, 0));
        engine().frame(1.0 / 60.0);
        return glm::ivec2(stats.shadow_still_passes, stats.shadow_moving_passes);
    };
    EXPECT_EQ(step(false), glm::ivec2(0, 0)) << "nothing moved";
    EXPECT_EQ(step(true), glm::ivec2(1, 1)) << "the block leaves the still casters";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(step(true), glm::ivec2(0, 1)) << "driving, frame " << i;
    // Stopped: nothing to draw, until the block has stood long enough to join the still ones.
    int still_frames = 0;
    glm::ivec2 passes(0, 0);
    while (passes == glm::ivec2(0, 0) && still_frames < 120) {
        passes = step(false);
        ++still_frames;
    }
    EXPECT_EQ(passes, glm::ivec2(1, 0));
    EXPECT_GE(still_frames, 10) << "a short stop keeps it among the moving casters";
    EXPECT_LE(still_frames, 60);
    EXPECT_EQ(step(false), glm::ivec2(0, 0));

    // Creeping by a tenth of a millimetre a frame is no move at all, until it adds up to one.
    const auto creep = [&] {
        block->transform().set_position(block->transform().position() + glm::vec3(0.0001f, 0, 0));
        engine().frame(1.0 / 60.0);
        return glm::ivec2(stats.shadow_still_passes, stats.shadow_moving_passes);
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(creep(), glm::ivec2(0, 0)) << "creeping, frame " << i;
    int frames_to_move = 5;
    while (creep() == glm::ivec2(0, 0) && frames_to_move < 40) ++frames_to_move;
    EXPECT_GE(frames_to_move, 9);
    EXPECT_LE(frames_to_move, 12);
}

TEST_F(SandboxRender, VolumeSliderSetsTheHumAndShowsIt) {
    ASSERT_NE(controls_->Hum, nullptr);
    EXPECT_TRUE(controls_->Hum->is_playing());
    EXPECT_FALSE(controls_->Hum->clip().empty());
    const Slider& slider = widget<Slider>("VolumeSlider");
    const Text& label = widget<Text>("VolumeText");
    EXPECT_EQ(label.text, "Volume 50%");
    const Bitmap before = capture();

    const UiBox b = slider.box();
    screen_->parts->ui().click_at({b.x + b.w * 0.8f, b.y + b.h * 0.5f});
    EXPECT_NEAR(controls_->Hum->volume(), 0.8f, 0.01f);
    EXPECT_EQ(label.text, "Volume 80%");
    const Bitmap after = capture();
    EXPECT_GT(count_changed(before, after, region_of(label)), 30);
    EXPECT_GT(count_changed(before, after, region_of(slider)), 100);  // the knob moved
}

}  // namespace
}  // namespace qv
