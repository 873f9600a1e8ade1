#pragma once

#include <glm/glm.hpp>

namespace qv {

struct ShadowFit {
    glm::mat4 light_view_proj{1.0f};  // world -> light clip space, for the depth pass
    glm::mat4 shadow_matrix{1.0f};    // world -> shadow map uv and depth, 0..1
    float texel_metres = 0.0f;        // world size of one shadow map texel
    float cell_metres = 0.0f;         // the fit holds still while the focus stays in one cell
};

// Orthographic light frustum covering a sphere of `radius` metres around `focus`, seen along
// `sun_direction` (sun -> ground). Its centre snaps to a grid of cells (whole texels wide, fixed
// in the light's view, in depth too), so the fit does not change at all while the focus stays in
// one cell: a still light over still casters needs no new shadow map, and shadow edges do not
// shimmer. The box is wider than the sphere by a cell for that. Casters up to kReachTowardsSun
// metres further towards the sun still cast.
inline constexpr float kReachTowardsSun = 80.0f;
inline constexpr int kShadowCellsAcross = 8;  // cells across the map's width
ShadowFit fit_shadow(glm::vec3 sun_direction, glm::vec3 focus, float radius, int map_size);

}  // namespace qv
