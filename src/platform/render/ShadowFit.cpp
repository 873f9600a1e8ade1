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
    // Light view anchored at the world origin so snapping in its xy is stable frame to frame.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
    const glm::vec3 f = glm::vec3(view * glm::vec4(focus, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(map_size);
    const float cx = std::floor(f.x / texel) * texel;
    const float cy = std::floor(f.y / texel) * texel;
    // The view looks down -Z: the focus lies at distance -f.z.
    const float near = -f.z - radius - kReachTowardsSun;
    const float far = -f.z + radius;
    const glm::mat4 proj =
        glm::ortho(cx - radius, cx + radius, cy - radius, cy + radius, near, far);
    ShadowFit fit;
    fit.light_view_proj = proj * view;
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    fit.shadow_matrix = bias * fit.light_view_proj;
    fit.texel_metres = texel;
    return fit;
}

}  // namespace qv
