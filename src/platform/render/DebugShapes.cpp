/*
 * Builds wireframe boxes, cylinders and spheres as coloured line segments. Points are laid out
 * around the local origin, carried through the caller's transform and appended to the caller's
 * vector, whose earlier contents stay. Cylinders and spheres share one ring helper.
 */
#include "platform/render/DebugShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace qv {

namespace {

// With w = 1 the translation applies too; w is dropped afterwards, so the matrix should be affine.
glm::vec3 apply(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Ring in the plane spanned by unit axes u and v.
void append_ring(std::vector<Line3>& out, const glm::mat4& m, glm::vec3 centre, glm::vec3 u,
                 glm::vec3 v, float radius, int segments, glm::vec4 colour) {
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    glm::vec3 prev = apply(m, centre + u * radius);
    // Runs up to and including `segments`, whose angle is a full turn, so the last line closes the
    // ring.
    for (int i = 1; i <= segments; ++i) {
        const float a = step * static_cast<float>(i);
        const glm::vec3 p = apply(m, centre + (u * std::cos(a) + v * std::sin(a)) * radius);
        out.push_back({prev, p, colour});
        prev = p;
    }
}

}  // namespace

void append_box_edges(std::vector<Line3>& out, const glm::mat4& transform, glm::vec3 size,
                      glm::vec4 colour) {
    const glm::vec3 h = size * 0.5f;
    glm::vec3 c[8];
    // Bits 0, 1 and 2 of the index pick the positive side on x, y and z: corner 5 is binary 101,
    // so +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        c[i] = apply(transform, corner);
    }
    // Corner pairs that differ in exactly one axis bit.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges) out.push_back({c[e[0]], c[e[1]], colour});
}

void append_cylinder_edges(std::vector<Line3>& out, const glm::mat4& transform, float radius,
                           float height, int segments, glm::vec4 colour) {
    // The ring helper divides by the count, so zero must not reach it; 3 is the fewest that
    // enclose an area.
    segments = std::clamp(segments, 3, 256);
    const float hy = height * 0.5f;
    const glm::vec3 x(1, 0, 0), z(0, 0, 1);
    append_ring(out, transform, {0, hy, 0}, x, z, radius, segments, colour);
    append_ring(out, transform, {0, -hy, 0}, x, z, radius, segments, colour);
    for (int i = 0; i < 4; ++i) {
        // Side lines stand at quarter turns, which are ring corners when `segments` is a multiple
        // of 4.
        const float a = glm::half_pi<float>() * static_cast<float>(i);
        const glm::vec3 r(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
        out.push_back({apply(transform, r + glm::vec3(0, hy, 0)),
                       apply(transform, r - glm::vec3(0, hy, 0)), colour});
    }
}

void append_sphere_edges(std::vector<Line3>& out, const glm::mat4& transform, float radius,
                         int segments, glm::vec4 colour) {
    // Same limits as for the cylinder, for the same division.
    segments = std::clamp(segments, 3, 256);
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), o(0.0f);
    append_ring(out, transform, o, x, y, radius, segments, colour);
    append_ring(out, transform, o, y, z, radius, segments, colour);
    append_ring(out, transform, o, x, z, radius, segments, colour);
}

}  // namespace qv
