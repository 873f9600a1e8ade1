#include "platform/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace qv {
namespace {

glm::vec3 shadow_uvz(const ShadowFit& fit, glm::vec3 p) {
    return glm::vec3(fit.shadow_matrix * glm::vec4(p, 1.0f));
}

TEST(ShadowFit, CoversTheSphereAroundTheFocus) {
    const glm::vec3 sun(-0.5f, -1.0f, -0.3f);
    const float radius = 20.0f;
    // Foci all over one cell and its neighbours: the snapped box must hold the whole sphere
    // wherever in its cell the focus lies.
    for (glm::vec3 focus : {glm::vec3(40, 0, -25), glm::vec3(41.3f, 0.7f, -23.9f),
                            glm::vec3(-3.1f, 2.0f, 7.77f), glm::vec3(0, 0, 0)}) {
        const ShadowFit fit = fit_shadow(sun, focus, radius, 2048);
        EXPECT_LT(fit.texel_metres, 2.5f * radius / 2048.0f) << "the box stays near the sphere";
        const glm::vec3 c = shadow_uvz(fit, focus);
        EXPECT_NEAR(c.x, 0.5f, 0.5f * fit.cell_metres / (2048 * fit.texel_metres) + 1e-4f);
        EXPECT_NEAR(c.y, 0.5f, 0.5f * fit.cell_metres / (2048 * fit.texel_metres) + 1e-4f);
        for (glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                            glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1),
                            glm::vec3(-0.6f, 0.0f, 0.8f), glm::vec3(0.48f, -0.6f, -0.64f)}) {
            const glm::vec3 s = shadow_uvz(fit, focus + d * radius * 0.99f);
            for (int k = 0; k < 3; ++k) {
                EXPECT_GT(s[k], 0.0f) << "focus " << focus.x << " axis " << k;
                EXPECT_LT(s[k], 1.0f) << "focus " << focus.x << " axis " << k;
            }
        }
        // Towards the sun means nearer the light: smaller depth. A tall caster still fits.
        const glm::vec3 up_sun = focus - glm::normalize(sun) * (radius + kReachTowardsSun * 0.9f);
        EXPECT_GT(shadow_uvz(fit, up_sun).z, 0.0f);
        EXPECT_LT(shadow_uvz(fit, up_sun).z, c.z);
    }
}

TEST(ShadowFit, HoldsStillInsideACellAndStepsByWholeCells) {
    // A fit that changes redraws the whole shadow map: it may change only at a cell's edge.
    const glm::vec3 sun(-0.55f, -0.75f, -0.35f);
    const ShadowFit first = fit_shadow(sun, {0.2f, 0, 0.2f}, 28.0f, 1024);
    int changes = 0;
    ShadowFit last = first;
    for (float x = 0.2f; x < 40.0f; x += 0.05f) {  // a car driving 40 m along X
        const ShadowFit now = fit_shadow(sun, {x, 0, 0.2f}, 28.0f, 1024);
        if (now.light_view_proj != last.light_view_proj) ++changes;
        last = now;
    }
    EXPECT_GT(changes, 2);
    EXPECT_LE(changes, static_cast<int>(40.0f / first.cell_metres) * 3 + 3)
        << "about one change per cell crossed in the light's x, y and depth";
    EXPECT_GT(first.cell_metres, 2.0f);
}

TEST(ShadowFit, MovingFocusShiftsTheMapByWholeTexels) {
    // Shadows shimmer when the map slides by fractions of a texel as the car moves.
    const glm::vec3 sun(-0.4f, -1.0f, 0.2f), probe(3, 0, 4);
    const int size = 1024;
    const glm::vec3 base = shadow_uvz(fit_shadow(sun, {0, 0, 0}, 15.0f, size), probe);
    for (float step = 0.0f; step < 1.0f; step += 0.037f) {
        const ShadowFit moved = fit_shadow(sun, {step, 0, step * 0.5f}, 15.0f, size);
        const glm::vec2 shift =
            (glm::vec2(shadow_uvz(moved, probe)) - glm::vec2(base)) * static_cast<float>(size);
        EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f) << "step " << step;
        EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f) << "step " << step;
    }
}

TEST(ShadowFit, StraightDownSunAndZeroDirectionStayFinite) {
    for (glm::vec3 sun : {glm::vec3(0, -1, 0), glm::vec3(0, 0, 0)}) {
        const ShadowFit fit = fit_shadow(sun, {1, 2, 3}, 10.0f, 512);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) ASSERT_TRUE(std::isfinite(fit.shadow_matrix[i][j]));
        EXPECT_NEAR(shadow_uvz(fit, {1, 2, 3}).x, 0.5f, 0.1f);
    }
}

CameraView looking(glm::vec3 eye, glm::vec3 at, glm::vec3 up = {0, 1, 0}) {
    CameraView v;
    v.view = glm::lookAt(eye, at, up);
    return v;
}

// Where the ray through the screen point (-1..1 each way) meets the ground, if it does.
bool ground_under(const CameraView& v, float aspect, glm::vec2 screen, float ground_y,
                  glm::vec3& hit) {
    const glm::mat4 to_world = glm::inverse(v.view);
    const float tan_v = std::tan(glm::radians(v.fov_y_degrees) * 0.5f);
    const glm::vec3 ray = glm::normalize(
        glm::vec3(to_world * glm::vec4(screen.x * tan_v * aspect, screen.y * tan_v, -1.0f, 0.0f)));
    const glm::vec3 eye(to_world[3]);
    if (ray.y > -1e-4f) return false;
    hit = eye + ray * ((eye.y - ground_y) / -ray.y);
    return true;
}

TEST(ShadowFit, TheBoxHoldsWhatTheCameraSees) {
    // Ground the camera sees outside the box goes without its shadows; a box much larger than
    // the view blurs them.
    const glm::vec3 sun(-0.55f, -0.75f, -0.35f);
    const float aspect = 16.0f / 9.0f;
    const Fog day{glm::vec3(0.7f), 100.0f, 280.0f};
    struct Case {
        const char* what;
        CameraView view;
        float reach;       // metres from the eye within which all seen ground must be in
        float max_radius;  // metres: the fit no larger than this
    };
    const Case cases[] = {
        // 8 m behind and 2.6 m over a car, looking past it: the chase view.
        {"chase", looking({0, 2.6f, 8}, {0, 0.8f, -3}), 40.0f, 32.0f},
        {"chase, turned", looking({5, 2.6f, -4}, {-6, 0.8f, -1}), 40.0f, 32.0f},
        // Straight down over the car, low and at the overview's greatest height.
        {"overview, low", looking({3, 16, 2}, {3, 0, 2}, {0, 0, -1}), 1e9f, 28.0f},
        {"overview, high", looking({3, 70, 2}, {3, 0, 2}, {0, 0, -1}), 1e9f, 90.0f},
        // A showroom's camera at eye height, looking down at a car 6 m off.
        {"turntable", looking({0, 1.7f, 6}, {0, 0.6f, 0}), 40.0f, 32.0f},
    };
    for (const Case& c : cases) {
        const float d = shadow_distance(c.view, aspect, 0.0f, day);
        const ShadowSphere seen = view_shadow_sphere(c.view, aspect, d);
        EXPECT_LE(seen.radius, c.max_radius) << c.what;
        const ShadowFit fit = fit_shadow(sun, seen.centre, seen.radius, 1024);
        const glm::vec3 eye(glm::inverse(c.view.view)[3]);
        int checked = 0;
        for (float sx = -1.0f; sx <= 1.0f; sx += 0.125f) {
            for (float sy = -1.0f; sy <= 1.0f; sy += 0.125f) {
                glm::vec3 ground;
                if (!ground_under(c.view, aspect, {sx, sy}, 0.0f, ground)) continue;
                if (glm::length(ground - eye) > c.reach) continue;
                ++checked;
                // The ground, and a caster 20 m over it towards the sun (a deck's edge).
                for (glm::vec3 p : {ground, ground - glm::normalize(sun) * 20.0f}) {
                    const glm::vec3 s = shadow_uvz(fit, p);
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_GT(s[k], 0.0f) << c.what << " at " << sx << "," << sy;
                        EXPECT_LT(s[k], 1.0f) << c.what << " at " << sx << "," << sy;
                    }
                }
            }
        }
        EXPECT_GT(checked, 40) << c.what;
    }
}

TEST(ShadowFit, TurningTheCameraKeepsTheCells) {
    // The cells' size follows the radius: a radius that changed as the view turned would move
    // every cell and redraw the still casters' map each frame of a turn.
    const float aspect = 16.0f / 9.0f;
    const float d = 40.0f;
    const float radius =
        view_shadow_sphere(looking({0, 2.6f, 0}, {0, 0.8f, -11}), aspect, d).radius;
    for (float yaw = 0.0f; yaw < 6.3f; yaw += 0.3f) {
        for (float pitch : {-1.5f, -0.6f, -0.16f, 0.0f, 0.4f}) {
            const glm::vec3 ahead(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                  -std::cos(yaw) * std::cos(pitch));
            const glm::vec3 up = std::abs(pitch) > 1.4f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
            const glm::vec3 eye(7, 2.6f, -3);
            const ShadowSphere s = view_shadow_sphere(looking(eye, eye + ahead, up), aspect, d);
            EXPECT_FLOAT_EQ(s.radius, radius) << "yaw " << yaw << " pitch " << pitch;
            EXPECT_GT(glm::dot(s.centre - eye, ahead), 0.5f * d) << "the sphere lies ahead";
        }
    }
}

}  // namespace
}  // namespace qv
