#pragma once

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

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

struct ShadowSphere {
    glm::vec3 centre{0.0f};  // world, metres
    float radius = 0.0f;     // metres
};

// The sphere round all that `camera` sees (its viewport `aspect` times as wide as tall) from its
// eye out to `distance` metres. Its radius hangs on the lens and the distance alone, so a camera
// that only turns moves the centre, never the size of the fit's cells. A perspective view's
// sphere holds the eye and lies ahead of it, a little more than half the distance off.
ShadowSphere view_shadow_sphere(const CameraView& camera, float aspect, float distance);

// How far from a camera the sun's shadow map reaches (metres): kShadowDistance, and as much
// further as the eye stands more than kLowEye above `ground_y` (a high camera looks down at its
// ground from afar); never past where the view's four corners meet that ground when they all
// do (a camera looking down sees nothing further), the fog's end or the far plane. Taken up to
// whole kShadowDistanceSteps, so that an overview easing up and down redraws the map only now
// and then.
inline constexpr float kShadowDistance = 40.0f;
inline constexpr float kLowEye = 10.0f;
inline constexpr float kShadowDistanceStep = 4.0f;
float shadow_distance(const CameraView& camera, float aspect, float ground_y, const Fog& fog);

}  // namespace qv
