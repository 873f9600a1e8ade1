#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/RenderTypes.h"

// Wireframe outlines for the debug view of colliders and trigger volumes. They append to a vector
// the caller keeps, so a frame's debug lines cost no allocation once it has grown.

namespace qv {

// The 12 edges of a box of `size` (metres, full extents) centred on the origin of `transform`.
void append_box_edges(std::vector<Line3>& out, const glm::mat4& transform, glm::vec3 size,
                      glm::vec4 colour);

// A cylinder along local Y, centred on the origin: top and bottom rings of `segments` edges
// (3..256) and 4 vertical side lines.
void append_cylinder_edges(std::vector<Line3>& out, const glm::mat4& transform, float radius,
                           float height, int segments, glm::vec4 colour);

// Three great circles (XY, YZ, XZ planes) of `segments` edges each.
void append_sphere_edges(std::vector<Line3>& out, const glm::mat4& transform, float radius,
                         int segments, glm::vec4 colour);

}  // namespace qv
