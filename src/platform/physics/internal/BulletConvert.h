/*
 * Converts vectors, quaternions and rigid transforms between glm and Bullet by value, building the
 * transform conversions from the simpler ones.
 */
#pragma once

// glm <-> Bullet conversions for the physics and vehicle backends only.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qv::physics_detail {

inline btVector3 to_bt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion to_bt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform to_bt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(to_bt(rotation), to_bt(position));
}

inline glm::vec3 to_glm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat to_glm(const btQuaternion& q) {
    // Bullet's constructor takes w last and this one takes it first, so the identity becomes (1,
    // 0, 0, 0).
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline glm::mat4 to_glm(const btTransform& t) {
    glm::mat4 m(1.0f);
    const btMatrix3x3& b = t.getBasis();
    for (int column = 0; column < 3; ++column) {
        // Bullet indexes its matrix by row and glm by column: column 0 gathers b[0][0], b[1][0]
        // and b[2][0].
        m[column] = glm::vec4(b[0][column], b[1][column], b[2][column], 0.0f);
    }
    m[3] = glm::vec4(to_glm(t.getOrigin()), 1.0f);
    return m;
}

}  // namespace qv::physics_detail
