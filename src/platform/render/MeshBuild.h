#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/MeshData.h"

// Building blocks of the procedural meshes (Meshes.cpp, CarMesh.cpp, Scenery.cpp). Metres, Y up.

namespace qv::mesh_build {

std::uint32_t add_vertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 colour);

// Appends a triangle wound counter-clockwise about its vertices' normals; a degenerate one (from
// a quad with two equal corners) is dropped.
void push_triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c);

// Flat quad with corners in cyclic order, facing away from `inside`. uv 0..1 from p[3] (0,0)
// to p[1] (1,1).
void add_flat_quad(MeshData& m, const glm::vec3 (&p)[4], glm::vec3 inside, glm::vec4 colour);

// Six-sided solid with flat faces; corner i has +X when bit 0 is set, +Y for bit 1, +Z for bit 2.
void add_hexahedron(MeshData& m, const glm::vec3 (&c)[8], glm::vec4 colour);

void add_box(MeshData& m, glm::vec3 centre, glm::vec3 size, glm::vec4 colour);

// Square-section bar from a to b, `thickness` across in X and Z.
void add_beam(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec2 thickness, glm::vec4 colour);

// Box of `size` whose edges along X are rounded with `radius` (metres, at most half the
// smaller of its height and depth): bumpers, lamps, mirrors, rails.
void add_rounded_bar(MeshData& m, glm::vec3 centre, glm::vec3 size, float radius, glm::vec4 colour);

// A smooth skin through rings of points: ring i joined to ring i + 1, point j to j + 1 (the
// last point to the first when `closed`). Normals are the average of the quads round each grid
// point, so the skin shades as one curved surface, while each quad keeps its own colour (the
// colour function's answer for the quad between ring i..i+1 and point j..j+1) for crisp edges
// between paint and glass (quads of one colour share their corners); a colour with a negative alpha
// leaves its quad out (to be drawn into another mesh from the same loft). Normals face away from
// the centre of their rings (a ring is a cross-section round the solid); `cap_first` / `cap_last`
// close the ends with a flat fan round their centre.
struct Loft {
    std::vector<std::vector<glm::vec3>> rings;
    bool closed = true;
    bool cap_first = false, cap_last = false;
    glm::vec4 cap_colour{1.0f};
};
void add_loft(MeshData& m, const Loft& loft,
              const std::function<glm::vec4(int ring, int point, glm::vec3 at)>& colour);

}  // namespace qv::mesh_build
