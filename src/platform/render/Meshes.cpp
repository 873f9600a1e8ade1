/*
 * Makes simple solids and a ground plane as stand-alone meshes with white vertices, and merges one
 * mesh into another under a transform. Sizes first pass through a lower bound, so bad input gives
 * a tiny shape rather than an empty or non-finite one. The box writes its indices directly from a
 * table, the cylinder and plane leave the winding to push_triangle, and the ramp is a hexahedron
 * with some corners moved together. Box and cylinder are centred on the origin, while the plane
 * lies at height 0 and the ramp stands on it.
 */
#include "platform/render/Meshes.h"

#include "platform/render/MeshBuild.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace qv {

namespace {

constexpr float kMinSize = 0.001f;  // metres

float at_least(float v) {
    // The finite test comes first because std::max alone would let infinity through; zero and
    // negative sizes end up at the minimum.
    return std::isfinite(v) ? std::max(v, kMinSize) : kMinSize;
}

}  // namespace

using namespace mesh_build;

MeshData make_box(glm::vec3 size) {
    const glm::vec3 h(at_least(size.x) * 0.5f, at_least(size.y) * 0.5f, at_least(size.z) * 0.5f);
    struct Face {
        glm::vec3 n, right, up;  // right x up == n, so right-then-up runs counter-clockwise
    };
    static constexpr Face kFaces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    MeshData m;
    m.vertices.reserve(24);
    m.indices.reserve(36);
    for (const Face& f : kFaces) {
        // Componentwise products: each axis vector picks out the half size along its own axis, so
        // one table serves all proportions.
        const glm::vec3 c = f.n * h, r = f.right * h, u = f.up * h;
        const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
        add_vertex(m, c - r - u, f.n, {0, 1}, glm::vec4(1.0f));
        add_vertex(m, c + r - u, f.n, {1, 1}, glm::vec4(1.0f));
        add_vertex(m, c + r + u, f.n, {1, 0}, glm::vec4(1.0f));
        add_vertex(m, c - r + u, f.n, {0, 0}, glm::vec4(1.0f));
        // Both triangles follow the right-then-up order of the four corners, so they face along
        // f.n without a check.
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

MeshData make_cylinder(float radius, float height, int segments) {
    radius = at_least(radius);
    const float hy = at_least(height) * 0.5f;
    segments = std::clamp(segments, 3, 256);
    MeshData m;
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    // Side: a ring of segments + 1 columns so the seam gets its own uv.
    for (int i = 0; i <= segments; ++i) {
        // The last column lies on the first but has u = 1 instead of 0; without it the final
        // segment would run the whole texture backwards.
        const float a = step * static_cast<float>(i);
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        add_vertex(m, n * radius + glm::vec3(0, hy, 0), n, {u, 0.0f}, glm::vec4(1.0f));
        add_vertex(m, n * radius - glm::vec3(0, hy, 0), n, {u, 1.0f}, glm::vec4(1.0f));
    }
    for (int i = 0; i < segments; ++i) {
        // Column i holds its top vertex at 2i and its bottom one at 2i + 1, so i = 3 joins
        // vertices 6 and 7 to 8 and 9.
        const std::uint32_t t0 = 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
        push_triangle(m, t0, b0, b1);
        push_triangle(m, t0, b1, t1);
    }
    for (float side : {1.0f, -1.0f}) {
        const glm::vec3 n(0.0f, side, 0.0f);
        // The caps repeat the rim points because their normals point along Y, not outwards. With 8
        // segments the side has 18 vertices and each cap 10, 38 in all.
        const std::uint32_t centre = add_vertex(m, n * hy, n, {0.5f, 0.5f}, glm::vec4(1.0f));
        for (int i = 0; i <= segments; ++i) {
            const float a = step * static_cast<float>(i);
            const glm::vec2 d(std::cos(a), std::sin(a));
            add_vertex(m, glm::vec3(d.x * radius, side * hy, d.y * radius), n, d * 0.5f + 0.5f,
                       glm::vec4(1.0f));
        }
        for (int i = 0; i < segments; ++i) push_triangle(m, centre, centre + 1 + i, centre + 2 + i);
    }
    return m;
}

MeshData make_plane(glm::vec2 size, glm::vec2 uv_repeat) {
    const float hx = at_least(size.x) * 0.5f, hz = at_least(size.y) * 0.5f;
    const glm::vec3 up(0, 1, 0);
    // Cells are at most kPlaneCell long until the limit of 256 per side is reached; beyond that
    // they grow with the plane.
    const int nx = std::clamp(static_cast<int>(std::ceil(2.0f * hx / kPlaneCell)), 1, 256);
    const int nz = std::clamp(static_cast<int>(std::ceil(2.0f * hz / kPlaneCell)), 1, 256);
    MeshData m;
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            const glm::vec2 t(static_cast<float>(i) / nx, static_cast<float>(j) / nz);
            add_vertex(m, {-hx + 2.0f * hx * t.x, 0, -hz + 2.0f * hz * t.y}, up, uv_repeat * t,
                       glm::vec4(1.0f));
        }
    }
    // Rows have nx + 1 vertices, one more than their cells: with nx = 3, at(1, 2) is 2 * 4 + 1 =
    // 9.
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (nx + 1) + i); };
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            // In this order the corners would face down; push_triangle turns them to match the
            // upward normals.
            push_triangle(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            push_triangle(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return m;
}

MeshData make_ramp(float width, float length, float height) {
    const float hx = at_least(width) * 0.5f, hz = at_least(length) * 0.5f;
    const float h = at_least(height);
    // The top corners at the low end (+Z) sit on the ground, so that face collapses and the sides
    // become triangles.
    const glm::vec3 c[8] = {{-hx, 0, -hz}, {hx, 0, -hz}, {-hx, h, -hz}, {hx, h, -hz},
                            {-hx, 0, hz},  {hx, 0, hz},  {-hx, 0, hz},  {hx, 0, hz}};
    MeshData m;
    // The +Z face has no area and is skipped, and each side loses one of its two triangles, which
    // leaves five faces with 20 vertices and 8 triangles.
    add_hexahedron(m, c, glm::vec4(1.0f));
    return m;
}

void append_mesh(MeshData& into, const MeshData& part, const glm::mat4& transform,
                 glm::vec4 colour) {
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling. It
    // needs a transform that can be inverted.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Taken before the vertices are added, as the part's indices count from its own first vertex.
    const std::uint32_t base = static_cast<std::uint32_t>(into.vertices.size());
    into.vertices.reserve(into.vertices.size() + part.vertices.size());
    for (const Vertex& v : part.vertices) {
        Vertex out = v;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normal_matrix * v.normal;
        out.normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : v.normal;
        out.colour = v.colour * colour;
        into.vertices.push_back(out);
    }
    into.indices.reserve(into.indices.size() + part.indices.size());
    // The bound is read again on each pass, so `part` must not be the same mesh as `into`, or the
    // loop would chase its own additions. Leftover indices short of a full triangle are ignored.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        // A mirroring transform turns the winding around; undo that.
        const std::uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        if (mirrored) {
            into.indices.insert(into.indices.end(), {base + a, base + c, base + b});
        } else {
            into.indices.insert(into.indices.end(), {base + a, base + b, base + c});
        }
    }
}

}  // namespace qv
