// A spot light (a car's headlamp) lights the ground inside its beam and nothing outside it, among
// more lamps than the shader takes.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraMath.h"
#include "platform/render/Meshes.h"

#include "GlTestWindow.h"

namespace qv {
namespace {

class SpotLightTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { open_test_window(window_, &renderer_); }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
    }
    void SetUp() override { ASSERT_NE(renderer_, nullptr); }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
};

TEST_F(SpotLightTest, TheBeamLightsAheadAndLeavesTheRestDark) {
    Renderer& r = *renderer_;
    const MeshHandle ground = r.upload_mesh(make_plane({40, 40}));
    DrawItem item;
    item.mesh = ground;
    item.material.colour = {0.8f, 0.8f, 0.8f, 1.0f};
    CameraView cam;  // straight down, north (-Z) at the top
    cam.view = glm::lookAt(glm::vec3(0, 20, 0), glm::vec3(0), glm::vec3(0, 0, -1));
    cam.ortho_height = 20.0f;
    Lighting light;
    light.sun.intensity = 0.0f;
    light.ambient = glm::vec3(0.05f);
    // 1 m up, pointing north and 20 degrees down: the beam's middle meets the ground 2.7 m on.
    PointLight beam{{0, 1, 0}, glm::vec3(1.0f), 12.0f, 3.0f, true};
    beam.direction = {0, -std::sin(glm::radians(20.0f)), -std::cos(glm::radians(20.0f))};
    beam.inner_degrees = 15.0f;
    beam.outer_degrees = 25.0f;
    light.point_lights = {beam};
    // As many lamps as the shader takes, all nearer the camera than the beam and lighting
    // nothing on the ground: the beam, which goes with the player's car, is still drawn.
    for (int i = 0; i < 8; ++i)
        light.point_lights.push_back(PointLight{{-16.0f + 4.0f * i, 19.0f, -8.0f}, glm::vec3(1.0f),
                                                1.0f, 1.0f, true});

    r.begin_frame(1280, 720);
    r.draw_scene(cam, light, std::span(&item, 1));
    r.end_frame();
    const Bitmap img = r.read_pixels();
    const auto green_at = [&](glm::vec3 world) {
        const glm::vec4 clip = camera_projection(cam, {1280, 720}) * cam.view * glm::vec4(world, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const std::uint8_t* p = img.at(static_cast<int>((ndc.x * 0.5f + 0.5f) * 1280),
                                       static_cast<int>((0.5f - ndc.y * 0.5f) * 720));
        return p[1] / 255.0f;
    };
    struct Spot {
        glm::vec3 at;
        bool lit;
        const char* what;
    };
    for (const Spot& s : {Spot{{0, 0, -3}, true, "ahead, in the beam"},
                          Spot{{0, 0, -7}, true, "further ahead"},
                          Spot{{0, 0, 3}, false, "behind the lamp"},
                          Spot{{3, 0, -1}, false, "beside it, past the beam's edge"},
                          Spot{{0, 0, -0.5f}, false, "under it, above the beam"}}) {
        SCOPED_TRACE(s.what);
        if (s.lit) {
            EXPECT_GT(green_at(s.at), 0.3f);
        } else {
            EXPECT_LT(green_at(s.at), 0.1f);
        }
    }
    r.release_mesh(ground);
}

}  // namespace
}  // namespace qv
