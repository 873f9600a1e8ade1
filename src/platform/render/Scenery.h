#pragma once

#include <glm/glm.hpp>
#include <span>

#include "platform/render/MeshData.h"

// The world round the play area, made in code at load: a sky, and the city's buildings, trees,
// fences and street lamps, each kind one vertex-coloured mesh drawn in one call. Far from the
// player and never moving, they carry their sunlight in their vertex colours (baked), so they
// are drawn unlit: the cheapest shader there is. Metres, Y up.

namespace qv {

// A sky for a mesh of radius 1 round the camera: a band from the haze under the horizon up to
// the sky's own colour (`zenith`, which the camera clears to: the sky above the band costs
// nothing to draw), the sun (or moon) with a glow, clouds and, at night, stars. Drawn from
// inside.
struct SkyLook {
    static constexpr float kBandTop = 0.28f;  // radians above the horizon where the band ends
    glm::vec3 zenith{0.36f, 0.58f, 0.88f};    // RGB 0..1 above the band
    glm::vec3 horizon{0.72f, 0.83f, 0.94f};   // at the horizon, where the fog should match
    glm::vec3 glow{1.0f, 0.9f, 0.75f};        // the horizon's warmth under the sun
    float glow_strength = 0.25f;              // 0..1
    glm::vec3 to_sun{0.4f, 0.6f, 0.3f};       // any length
    glm::vec3 sun{1.0f, 0.97f, 0.88f};        // the disc's colour
    float sun_radius = 0.03f;                 // radians
    glm::vec3 cloud_top{1.0f}, cloud_bottom{0.82f, 0.87f, 0.94f};
    int clouds = 12;
    int stars = 0;
    unsigned seed = 7;
};
MeshData make_sky_dome(const SkyLook& look);
// The sky's colour looking along `direction`, as the dome has it.
glm::vec3 sky_colour(const SkyLook& look, glm::vec3 direction);

// Sunlight as the lit shader gives it, for baking into vertex colours.
struct BakedLight {
    glm::vec3 to_sun{0.4f, 0.6f, 0.3f};  // any length
    glm::vec3 sun{0.9f, 0.87f, 0.81f};   // colour * intensity
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
};
// `albedo` as a surface facing `normal` looks under `light`.
glm::vec3 bake(const BakedLight& light, glm::vec3 albedo, glm::vec3 normal);

struct BuildingSpec {
    glm::vec2 centre{0.0f};  // metres, on the ground
    glm::vec2 size{20.0f};   // metres across X and Z
    float height = 20.0f;    // metres
    glm::vec3 colour{0.9f};  // walls
    glm::vec2 facing{0, 1};  // towards the viewer: the far side is left out
    unsigned seed = 1;       // which windows are lit at night
};
// Walls and roofs; and, apart, their windows in white or grey (lit or dark at night) for a
// material to tint: glass by day, lamplight by night.
struct BuildingMeshes {
    MeshData walls;
    MeshData windows;
};
BuildingMeshes make_buildings(std::span<const BuildingSpec> buildings, const BakedLight& light);

struct TreeSpec {
    glm::vec2 at{0.0f};  // metres
    float height = 6.0f;
    unsigned seed = 1;  // shape and shade of green
};
MeshData make_trees(std::span<const TreeSpec> trees, const BakedLight& light);

// A fence of posts and two rails along `path` (metres, standing on height `base`).
MeshData make_fence(std::span<const glm::vec2> path, float base, float height, float spacing,
                    glm::vec3 colour, const BakedLight& light);

// Street lamps: a pole with an arm reaching towards `reach` (unit, XZ) at each place. The
// lamps' heads are apart, in white, for a material to light them.
struct StreetLampMeshes {
    MeshData poles;
    MeshData heads;
};
struct StreetLampSpec {
    glm::vec2 at{0.0f};
    glm::vec2 reach{0, 1};
};
StreetLampMeshes make_street_lamps(std::span<const StreetLampSpec> lamps, float height,
                                   const BakedLight& light);

// Flat ground in colour bands: each quad of `quads` is a rectangle (x0, z0, x1, z1) in metres at
// height `y`, coloured as given, facing up.
struct GroundPatch {
    glm::vec4 rect{0.0f};
    glm::vec3 colour{0.5f};
};
MeshData make_ground_patches(std::span<const GroundPatch> patches, float y,
                             const BakedLight& light);

}  // namespace qv
