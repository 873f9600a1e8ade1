#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include "GlTestWindow.h"

// The sun's shadow map kept in two layers (still casters cached, moving ones drawn over a copy)
// must cost less and look exactly like drawing every caster every time.

namespace qv {
namespace {

class ShadowCache : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        open_test_window(window_, &renderer_);
        if (!renderer_) return;
        ground_ = renderer_->upload_mesh(make_plane({30, 30}));
        box_ = renderer_->upload_mesh(make_box({1, 1, 1}));
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
    }
    void SetUp() override {
        ASSERT_NE(renderer_, nullptr);
        camera_.view = glm::lookAt(glm::vec3(0, 14, 12), glm::vec3(0), glm::vec3(0, 1, 0));
        light_.sun.direction = {-0.4f, -1.0f, -0.3f};
        light_.ambient = glm::vec3(0.25f);
        light_.shadow_radius = 12.0f;
        items_.resize(4);
        items_[0].mesh = ground_;
        items_[0].material.colour = {0.7f, 0.7f, 0.7f, 1.0f};
        for (int i = 1; i < 3; ++i) {  // two still crates
            items_[i] = box(glm::vec3(-4.0f + 8.0f * (i - 1), 1.0f, -2.0f));
        }
        items_[3] = box({-3.0f, 1.0f, 3.0f});  // the car, driving
        items_[3].moving = true;
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    static DrawItem box(glm::vec3 at) {
        DrawItem item;
        item.mesh = box_;
        item.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(2.0f));
        item.material.colour = {0.8f, 0.3f, 0.2f, 1.0f};
        return item;
    }

    Bitmap frame() {
        Renderer& r = *renderer_;
        r.begin_frame(1280, 720);
        r.draw_scene(camera_, light_, items_);
        r.end_frame();
        return r.read_pixels();
    }

    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline MeshHandle ground_, box_;

public:  // for the changes a table of frames makes
    CameraView camera_;
    Lighting light_;
    std::vector<DrawItem> items_;
};

TEST_F(ShadowCache, RedrawsOnlyWhatMoved) {
    const struct {
        const char* what;
        std::function<void(ShadowCache&)> change;
        int still_passes, moving_passes;
    } frames[] = {
        {"first frame: both layers", [](ShadowCache&) {}, 1, 1},
        {"nothing moved: no pass at all", [](ShadowCache&) {}, 0, 0},
        {"the car moved: only it is drawn again",
         [](ShadowCache& t) { t.items_[3].model[3].x += 0.5f; }, 0, 1},
        {"the car stands: nothing", [](ShadowCache&) {}, 0, 0},
        {"a crate moved: the still layer, and the car over it",
         [](ShadowCache& t) { t.items_[1].model[3].z += 0.5f; }, 1, 1},
        {"the sun turned: both layers", [](ShadowCache& t) { t.light_.sun.direction.x += 0.1f; }, 1,
         1},
        {"the car settled among the still casters: the still layer only",
         [](ShadowCache& t) { t.items_[3].moving = false; }, 1, 0},
        {"it drives off again: both layers",
         [](ShadowCache& t) {
             t.items_[3].moving = true;
             t.items_[3].model[3].x += 0.5f;
         },
         1, 1},
        {"the car drives out of the light's view: the still map is sampled as it is",
         [](ShadowCache& t) { t.items_[3].model[3].x += 200.0f; }, 0, 0},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        f.change(*this);
        frame();
        const RenderStats& s = renderer_->stats();
        EXPECT_EQ(s.shadow_still_passes, f.still_passes);
        EXPECT_EQ(s.shadow_moving_passes, f.moving_passes);
        EXPECT_EQ(s.shadow_passes, f.still_passes + f.moving_passes);
    }
}

TEST_F(ShadowCache, LooksTheSameAsDrawingEveryCaster) {
    // Drive the car about so the composed map has been restored and redrawn a few times, then
    // draw the same frame with every caster in the still layer: one full redraw. Last it is
    // lifted over a crate, so that its shadow falls on a still item: items away from the
    // moving casters sample the still map, and one under them must not.
    const struct {
        const char* where;
        glm::vec3 step;
    } drives[] = {
        {"on the ground", {2.5f, 0, 0}},
        {"further off", {0, 0, -2.0f}},
        {"round the corner", {3.0f, 0, 0}},
        {"over the left crate, its shadow on it", {-7.2f, 3.0f, -3.9f}},
    };
    frame();
    for (const auto& d : drives) {
        SCOPED_TRACE(d.where);
        items_[3].model[3] += glm::vec4(d.step, 0.0f);
        frame();
        ASSERT_EQ(renderer_->stats().shadow_moving_passes, 1);
        ASSERT_EQ(renderer_->stats().shadow_still_passes, 0);
        const Bitmap cached = frame();
        items_[3].moving = false;
        const Bitmap full = frame();
        ASSERT_EQ(renderer_->stats().shadow_still_passes, 1);
        EXPECT_EQ(pixels_differing(cached, full), 0);
        items_[3].moving = true;
        frame();
    }
    const Bitmap cached = frame();
    items_[3].moving = false;
    const Bitmap full = frame();

    // And the car's shadow is there at all: without the car the picture changes.
    items_.pop_back();
    EXPECT_GT(pixels_differing(frame(), full), 500);
}

TEST_F(ShadowCache, ANewMapSizeDrawsBothLayersAgain) {
    frame();
    for (int size : {512, 1024}) {
        renderer_->set_shadow_map_size(size);
        frame();
        EXPECT_EQ(renderer_->stats().shadow_still_passes, 1) << size;
        EXPECT_EQ(renderer_->stats().shadow_moving_passes, 1) << size;
    }
}

}  // namespace
}  // namespace qv
