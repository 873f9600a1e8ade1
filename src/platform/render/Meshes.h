#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/render/CarMesh.h"
#include "platform/render/MeshData.h"

// Procedural meshes made at load time. Metres, Y up, forward is -Z. Sizes below 1 mm are raised
// to 1 mm and segment counts are kept within 3..256, so every result is a drawable mesh.

namespace qv {

// Box of `size` (full extents) centred on the origin; each face has uv 0..1, upright on the sides.
MeshData make_box(glm::vec3 size);

// Cylinder along Y, centred on the origin, with flat caps; `segments` around.
MeshData make_cylinder(float radius, float height, int segments);

// Flat ground in the XZ plane at y = 0, facing up, centred; uv runs 0..uv_repeat across it. A
// large one is cut into squares of at most kPlaneCell metres, so that its fog and sunlight can
// be worked out at its vertices (see GpuMesh::flat).
inline constexpr float kPlaneCell = 10.0f;
MeshData make_plane(glm::vec2 size, glm::vec2 uv_repeat = glm::vec2(1.0f));

// Wedge standing on y = 0, centred in X and Z: `width` across X, `length` along Z, rising from
// height 0 at z = +length/2 to `height` at z = -length/2, so a car driving forward climbs it.
MeshData make_ramp(float width, float length, float height);

// Appends `part` moved by `transform`, its vertex colours multiplied by `colour`.
void append_mesh(MeshData& into, const MeshData& part, const glm::mat4& transform,
                 glm::vec4 colour = glm::vec4(1.0f));

}  // namespace qv
