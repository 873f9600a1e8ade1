/*
 * Tests whether a mesh can be seen: world_sphere carries its bounding sphere into world space, and
 * Frustum::outside compares that with six planes taken from a world-to-clip matrix.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/render/GpuResources.h"

namespace qv {

// Frustum planes (xyz normal pointing inside, w distance) of a view-projection matrix.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // Clip space keeps -w <= x, y, z <= w, so each bound is a sum or difference of rows.
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // Unit normals make the plane test a true distance, comparable with a radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }

    bool outside(glm::vec3 centre, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
        }
        // May still be out of view near a corner, where no single plane rejects it.
        return false;
    }
};

// World-space bounding sphere of an item.
inline void world_sphere(const GpuMesh& mesh, const glm::mat4& model, glm::vec3& centre,
                         float& radius) {
    centre = glm::vec3(model * glm::vec4(mesh.centre, 1.0f));
    const float sx = glm::dot(glm::vec3(model[0]), glm::vec3(model[0]));
    const float sy = glm::dot(glm::vec3(model[1]), glm::vec3(model[1]));
    const float sz = glm::dot(glm::vec3(model[2]), glm::vec3(model[2]));
    // The largest axis scale keeps the sphere big enough: scales 1, 2, 3 give max(1, 4, 9), so
    // three times the radius.
    radius = mesh.radius * std::sqrt(std::max({sx, sy, sz}));
}

}  // namespace qv
