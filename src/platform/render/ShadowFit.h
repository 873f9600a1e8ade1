#pragma once

#include <glm/glm.hpp>

namespace qv {

struct ShadowFit {
    glm::mat4 light_view_proj{1.0f};  // world -> light clip space, for the depth pass
    glm::mat4 shadow_matrix{1.0f};    // world -> shadow map uv and depth, 0..1
    float texel_metres = 0.0f;        // world size of one shadow map texel
};

// Orthographic light frustum covering a sphere of `radius` metres around `focus`, seen along
// `sun_direction` (sun -> ground). Its centre snaps to whole texels so shadows hold still while
// the focus moves. Casters up to kReachTowardsSun metres further towards the sun still cast.
inline constexpr float kReachTowardsSun = 80.0f;
ShadowFit fit_shadow(glm::vec3 sun_direction, glm::vec3 focus, float radius, int map_size);

}  // namespace qv
