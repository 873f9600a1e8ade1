#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace qv {

ShadowFit fit_shadow(glm::vec3 sun_direction, glm::vec3 focus, float radius, int map_size) {
    glm::vec3 dir = glm::dot(sun_direction, sun_direction) > 1e-12f ? glm::normalize(sun_direction)
                                                                    : glm::vec3(0, -1, 0);
    radius = std::max(radius, 0.5f);
    map_size = std::max(map_size, 1);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Light view anchored at the world origin so the grid is the same frame to frame.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
    const glm::vec3 f = glm::vec3(view * glm::vec4(focus, 1.0f));
    // Half the box's width: the sphere fits however far from the cell's middle the focus is.
    constexpr float n = kShadowCellsAcross;
    const float half = radius * n / (n - 1.0f);
    const float cell = 2.0f * half / n;
    const float cx = (std::floor(f.x / cell) + 0.5f) * cell;
    const float cy = (std::floor(f.y / cell) + 0.5f) * cell;
    // The view looks down -Z: the focus lies at distance -f.z, somewhere inside its depth cell.
    const float cz = std::floor(-f.z / cell) * cell;
    const float near = cz - radius - kReachTowardsSun;
    const float far = cz + cell + radius;
    const glm::mat4 proj = glm::ortho(cx - half, cx + half, cy - half, cy + half, near, far);
    ShadowFit fit;
    fit.light_view_proj = proj * view;
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    fit.shadow_matrix = bias * fit.light_view_proj;
    fit.texel_metres = 2.0f * half / static_cast<float>(map_size);
    fit.cell_metres = cell;
    return fit;
}

namespace {

struct Lens {
    float tan_v = 0.0f;  // tangent of half the vertical field of view
    float tan_h = 0.0f;  // the same across
};

Lens lens_of(const CameraView& camera, float aspect) {
    const float fov = std::clamp(camera.fov_y_degrees, 1.0f, 179.0f);
    Lens l;
    l.tan_v = std::tan(glm::radians(fov) * 0.5f);
    l.tan_h = l.tan_v * (aspect > 0.0f ? aspect : 1.0f);
    return l;
}

}  // namespace

ShadowSphere view_shadow_sphere(const CameraView& camera, float aspect, float distance) {
    const glm::mat4 to_world = glm::inverse(camera.view);
    const glm::vec3 eye(to_world[3]);
    const glm::vec3 forward = -glm::normalize(glm::vec3(to_world[2]));
    distance = std::max(distance, 0.5f);
    aspect = aspect > 0.0f ? aspect : 1.0f;
    if (camera.ortho_height > 0.0f) {
        // A box: as tall and wide as the view, from the near plane to the distance.
        const float near = std::min(std::max(camera.near_plane, 0.0f), distance);
        const float half_h = camera.ortho_height * 0.5f;
        const glm::vec3 half(half_h * aspect, half_h, (distance - near) * 0.5f);
        return {eye + forward * (near + half.z), glm::length(half)};
    }
    // The view within `distance` of the eye lies inside the cone through its corners, whose
    // half-angle a has tan a = tan_a. Wider than 45 degrees, the sphere through the cone's rim
    // also holds its apex; narrower, the smallest one holds the apex and the rim alike.
    const Lens l = lens_of(camera, aspect);
    const float tan_a = std::sqrt(l.tan_v * l.tan_v + l.tan_h * l.tan_h);
    const float cos_a = 1.0f / std::sqrt(1.0f + tan_a * tan_a);
    if (tan_a >= 1.0f) return {eye + forward * (distance * cos_a), distance * tan_a * cos_a};
    const float centre = distance / (2.0f * cos_a);
    return {eye + forward * centre, centre};
}

float shadow_distance(const CameraView& camera, float aspect, float ground_y, const Fog& fog) {
    const glm::mat4 to_world = glm::inverse(camera.view);
    const glm::vec3 eye(to_world[3]);
    const float above = eye.y - ground_y;
    float distance = kShadowDistance + std::max(above - kLowEye, 0.0f);
    if (camera.ortho_height <= 0.0f && above > 0.0f) {
        const Lens l = lens_of(camera, aspect);
        const glm::vec3 right(to_world[0]), up(to_world[1]), back(to_world[2]);
        float farthest = 0.0f;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                const glm::vec3 ray =
                    glm::normalize(right * (sx * l.tan_h) + up * (sy * l.tan_v) - back);
                // A corner at or above the horizon sees ground ever further off.
                farthest = ray.y < -1e-3f ? std::max(farthest, above / -ray.y) : INFINITY;
            }
        }
        distance = std::min(distance, farthest);
    }
    if (fog.end > fog.start) distance = std::min(distance, fog.end);
    distance = std::min(distance, camera.far_plane);
    return std::max(std::ceil(distance / kShadowDistanceStep), 1.0f) * kShadowDistanceStep;
}

}  // namespace qv
