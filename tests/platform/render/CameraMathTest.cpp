/*
 * Checks how a viewport given in fractions of the window becomes pixels, and where the camera's
 * projection puts a known point in clip space.
 */
#include "platform/render/CameraMath.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace qv {
namespace {

TEST(CameraMath, ViewportPixelsFromTheTopLeft) {
    struct Case {
        const char* name;
        ViewportRect viewport;
        glm::ivec4 pixels;
    };
    // Clipping cuts the size, not the origin: 0.75 of 1280 starts at 960, and the 640 wanted are
    // cut to the 320 left. A negative width becomes 0 while the height stays 0.2 x 720 = 144.
    const Case cases[] = {
        {"whole window", {0, 0, 1, 1}, {0, 0, 1280, 720}},
        {"right half", {0.5f, 0, 0.5f, 1}, {640, 0, 640, 720}},
        {"bottom-left quarter", {0, 0.5f, 0.5f, 0.5f}, {0, 360, 640, 360}},
        {"hangs over the edge: clipped", {0.75f, 0.75f, 0.5f, 0.5f}, {960, 540, 320, 180}},
        {"negative size: empty", {0.5f, 0.5f, -0.2f, 0.2f}, {640, 360, 0, 144}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewport_pixels(c.viewport, {1280, 720}), c.pixels);
    }
}

TEST(CameraMath, ProjectionPutsTheLookedAtPointInTheMiddle) {
    CameraView cam;
    cam.view = glm::lookAt(glm::vec3(3, 4, 5), glm::vec3(1, 0, -2), glm::vec3(0, 1, 0));
    // Zero selects perspective; any other value here is the height of an orthographic view.
    for (float ortho : {0.0f, 20.0f}) {
        cam.ortho_height = ortho;
        const glm::vec4 clip =
            camera_projection(cam, {800, 600}) * cam.view * glm::vec4(1, 0, -2, 1);
        EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
        EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5f);
        EXPECT_GT(clip.z / clip.w, -1.0f);
        EXPECT_LT(clip.z / clip.w, 1.0f);
    }
    // Beyond the far plane is clipped.
    cam.ortho_height = 0.0f;
    // The point is about 8.3 from the eye, so it now lies beyond the far plane.
    cam.far_plane = 5.0f;
    const glm::vec4 far = camera_projection(cam, {800, 600}) * cam.view * glm::vec4(1, 0, -2, 1);
    EXPECT_GT(far.z / far.w, 1.0f);
}

}  // namespace
}  // namespace qv
