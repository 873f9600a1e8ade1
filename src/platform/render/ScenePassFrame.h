#pragma once

// What the scene pass's files share: the values one camera's items have in common, and the
// small rules both the drawing and the shaders' warm-up go by.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include <glm/glm.hpp>

#include "platform/render/GpuResources.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ScenePass.h"
#include "platform/render/SceneVariant.h"

namespace qv {

namespace scene_pass {

constexpr int kMaxPointLights = 8;  // matches the scene shader's arrays
// The sky's bounding radius in the draw order: beyond every other item's far edge (metres).
constexpr float kSkyRadius = 1e30f;

inline bool any_caster(std::span<const DrawItem> items) {
    for (const DrawItem& item : items)
        if (item.casts_shadow) return true;
    return false;
}

inline bool any_blob(std::span<const DrawItem> items) {
    for (const DrawItem& item : items)
        if (item.blob != glm::vec3(0.0f)) return true;
    return false;
}

// Whether the sun casts shadows in this scene at all; the casters are checked separately.
inline bool sun_shadows(const Lighting& lighting) {
    const DirectionalLight& sun = lighting.sun;
    const glm::vec3 sun_colour = sun.colour * std::max(sun.intensity, 0.0f);
    return sun.shadows && glm::dot(sun_colour, sun_colour) > 0.0f && lighting.shadow_radius > 0.0f;
}

// A lamp with a beam, narrower than all round.
inline bool is_spot(const PointLight& p) {
    return p.outer_degrees < 180.0f && glm::dot(p.direction, p.direction) >= 1e-12f;
}

// The shader's beam term, clamp(dot(-l, xyz) - w, 0, 1): 0 past the outer half-angle, 1 inside
// the inner. A lamp that lights all round gets 1 everywhere.
inline glm::vec4 spot_terms(const PointLight& p) {
    if (!is_spot(p)) return {0, 0, 0, -1};
    const float outer = std::clamp(p.outer_degrees, 0.5f, 180.0f);
    const float inner = std::clamp(p.inner_degrees, 0.0f, outer - 0.25f);
    const float cos_outer = std::cos(glm::radians(outer));
    const float span = std::cos(glm::radians(inner)) - cos_outer;
    return glm::vec4(glm::normalize(p.direction) / span, cos_outer / span);
}

inline bool fog_on(const Fog& fog) {
    return fog.end > fog.start;
}

inline SceneVariant variant_for(const Material& m, const GpuMesh& mesh, bool shadows, int lamps,
                         bool fog) {
    return SceneVariant::choose(m.unlit, m.specular, shadows, lamps, fog && m.fog,
                                bool(m.texture), mesh.flat);
}

}  // namespace scene_pass

// The values every item of one camera shares, uploaded once per shader that draws them.
struct ScenePass::Frame {
    glm::mat4 view_proj{1.0f}, shadow_matrix{1.0f};
    glm::vec3 to_sun{0, 1, 0}, sun_colour{0.0f}, ambient{0.0f}, camera_pos{0.0f};
    float normal_offset = 0.0f;
    bool shadows = false, fog = false;
    bool sun_shadows = false;  // the sun casts at all: the soft shadows under things too
    glm::vec3 fog_colour{0.0f};
    glm::vec2 fog_range{0.0f};
    int lamps = 0;
    std::array<glm::vec4, scene_pass::kMaxPointLights> point_pos{};
    std::array<glm::vec3, scene_pass::kMaxPointLights> point_colour{};
    std::array<glm::vec4, scene_pass::kMaxPointLights> point_spot{};
    // The shadow maps: the still casters' one, and the one with the moving casters drawn over
    // it (0 when there are none in the sun's view).
    unsigned shadow_still = 0, shadow_moving = 0;
    // What is bound now, so a run of items alike binds it once.
    unsigned bound_vao = 0, bound_texture = 0, bound_shadow = 0;
    Program* bound = nullptr;
};

}  // namespace qv
