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

}  // namespace qv
