// The edge filter: a slanted edge gets blended pixels with it and none without, at full and at
// half resolution, and the picture still fills the window.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Meshes.h"

#include "GlTestWindow.h"

namespace qv {
namespace {

class SmoothEdgesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { open_test_window(window_, &renderer_); }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
    }
    void SetUp() override { ASSERT_NE(renderer_, nullptr); }
    void TearDown() override {
        renderer_->set_smooth_edges(false);
        renderer_->set_scene_scale(1.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
};

// Pixels in the middle band of the picture that are neither the background nor the box.
int blended(const Bitmap& img) {
    int n = 0;
    for (int y = 200; y < 520; ++y) {
        for (int x = 300; x < 980; ++x) {
            const std::uint8_t* p = img.at(x, y);
            n += p[0] > 24 && p[0] < 232 ? 1 : 0;
        }
    }
    return n;
}

TEST_F(SmoothEdgesTest, SlantedEdgesBlendOnlyWhenAsked) {
    Renderer& r = *renderer_;
    const MeshHandle cube = r.upload_mesh(make_box({1, 1, 1}));
    DrawItem box;
    box.mesh = cube;
    // A white square turned 20 degrees on the view axis: every edge is a slanted one.
    box.model = glm::scale(glm::rotate(glm::mat4(1.0f), glm::radians(20.0f), {0, 0, 1}),
                           glm::vec3(4.0f));
    box.material.unlit = true;
    CameraView cam;
    cam.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    cam.ortho_height = 10.0f;
    cam.clear_colour = glm::vec4(0, 0, 0, 1);

    struct Case {
        bool filter;
        float scale;
        bool smooth;  // blended pixels along the edges
        const char* what;
    };
    for (const Case& c : {Case{false, 1.0f, false, "off at full resolution: hard edges"},
                          Case{true, 1.0f, true, "on at full resolution"},
                          Case{true, 0.5f, true, "on at half resolution"},
                          Case{false, 1.0f, false, "off again"}}) {
        SCOPED_TRACE(c.what);
        r.set_smooth_edges(c.filter);
        r.set_scene_scale(c.scale);
        r.begin_frame(1280, 720);
        r.draw_scene(cam, Lighting{}, std::span(&box, 1));
        r.end_frame();
        const Bitmap img = r.read_pixels();
        EXPECT_EQ(r.smooth_edges(), c.filter);
        EXPECT_EQ(img.at(640, 360)[0], 255) << "the box, in the middle";
        EXPECT_EQ(img.at(2, 2)[0], 0) << "the background, in a corner";
        EXPECT_EQ(img.at(1277, 717)[0], 0) << "the background, in the far corner";
        if (c.smooth) {
            EXPECT_GT(blended(img), 200);
        } else {
            EXPECT_EQ(blended(img), 0);
        }
    }
    r.release_mesh(cube);
}

}  // namespace
}  // namespace qv
