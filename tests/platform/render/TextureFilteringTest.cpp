#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "platform/render/CameraMath.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include "GlTestWindow.h"

namespace qv {
namespace {

// Stripes along the texture's height (v), 4 texels a pair: seen on the ground running away
// from the camera, the case trilinear filtering alone blurs to grey in the distance.
Bitmap stripes() {
    Bitmap img(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = img.at(x, y);
            const std::uint8_t g = (x / 2) % 2 ? 230 : 25;
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    }
    return img;
}

// Mean difference between neighbouring pixels along row `y`: how much of the stripes is left.
float row_contrast(const Bitmap& img, int y) {
    float sum = 0.0f;
    for (int x = 200; x < img.width - 201; ++x)
        sum += std::abs(float(img.at(x + 1, y)[1]) - float(img.at(x, y)[1]));
    return sum / float(img.width - 401);
}

// A long striped ground seen from a driver's height: the far rows keep their stripes with
// anisotropic filtering, and it is used only where the driver offers it.
TEST(TextureFiltering, AnisotropicWhereTheDriverHasItKeepsDistantStripes) {
    Window* window = nullptr;
    open_test_window(window);
    ASSERT_NE(window, nullptr);
    const std::unique_ptr<Window> owned(window);
    struct Case {
        float asked;
        const char* why;
    };
    std::string error;
    float contrast[2] = {};
    float anisotropy[2] = {};
    int k = 0;
    for (const Case c : {Case{1.0f, "turned off"}, Case{4.0f, "as the game asks"}}) {
        SCOPED_TRACE(c.why);
        RendererSettings settings;
        settings.max_anisotropy = c.asked;
        settings.anisotropy_on_software = true;  // what it does, on whichever driver runs it
        std::unique_ptr<Renderer> r = Renderer::create(settings, &error);
        ASSERT_NE(r, nullptr) << error;
        anisotropy[k] = r->texture_anisotropy();
        const MeshHandle ground = r->upload_mesh(make_plane({40, 400}, {4, 10}));
        const TextureHandle tex = r->upload_texture(stripes(), true);
        DrawItem item;
        item.mesh = ground;
        item.material.texture = tex;
        item.material.unlit = true;
        item.material.fog = false;
        CameraView cam;
        cam.view = glm::lookAt(glm::vec3(0, 1.5f, 190), glm::vec3(0, 0.4f, 150),
                               glm::vec3(0, 1, 0));
        r->begin_frame(1280, 720);
        r->draw_scene(cam, Lighting{}, std::span(&item, 1));
        r->end_frame();
        const Bitmap img = r->read_pixels();
        // A row just under the horizon, ground some 50 m away.
        const glm::vec4 clip =
            camera_projection(cam, {1280, 720}) * cam.view * glm::vec4(0, 0, 140, 1);
        const int y = static_cast<int>((0.5f - 0.5f * clip.y / clip.w) * 720);
        ASSERT_GT(y, 360);
        contrast[k] = row_contrast(img, y);
        r->release_texture(tex);
        r->release_mesh(ground);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ++k;
    }
    EXPECT_EQ(anisotropy[0], 1.0f) << "asked for none, gets none";
    if (anisotropy[1] <= 1.0f) GTEST_SKIP() << "this driver has no anisotropic filtering";
    {
        // Left to itself, a software rasterizer does without.
        std::unique_ptr<Renderer> r = Renderer::create({}, &error);
        ASSERT_NE(r, nullptr) << error;
        EXPECT_EQ(r->texture_anisotropy() > 1.0f, !r->software_driver()) << r->driver_name();
    }
    EXPECT_LE(anisotropy[1], 4.0f);
    EXPECT_GT(contrast[1], contrast[0] * 1.5f)
        << "with " << anisotropy[1] << "x: " << contrast[1] << ", without: " << contrast[0];
}

}  // namespace
}  // namespace qv
