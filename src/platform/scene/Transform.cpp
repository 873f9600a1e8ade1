/*
 * Computes world placement on demand by walking up the parents; only local values are stored, so
 * moving a parent needs no update of its children. World setters convert into the parent's space,
 * write the local field and call moved() so the change is noted.
 */
#include "platform/scene/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/scene/GameObject.h"

namespace qv {

const Transform* Transform::parent() const {
    const GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::local_matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position);
    m *= glm::mat4_cast(local_rotation);
    return glm::scale(m, local_scale);
}

glm::mat4 Transform::world_matrix() const {
    const Transform* p = parent();
    return p ? p->world_matrix() * local_matrix() : local_matrix();
}

// The object's own rotation and scale do not shift its origin, so only the parent's matrix
// applies. With a parent at x = 10 and scale 2, local x = 1 gives 12.
glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? glm::vec3(p->world_matrix() * glm::vec4(local_position, 1.0f)) : local_position;
}

void Transform::moved() {
    owner_.note_changed();
}

void Transform::set_position(const glm::vec3& world) {
    const Transform* p = parent();
    // The inverse needs a parent chain without a zero scale.
    local_position =
        p ? glm::vec3(glm::inverse(p->world_matrix()) * glm::vec4(world, 1.0f)) : world;
    moved();
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * local_rotation : local_rotation;
}

void Transform::set_rotation(const glm::quat& world) {
    const Transform* p = parent();
    local_rotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    moved();
}

glm::quat euler_to_quat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // Z first, then X, then Y (all about fixed parent axes).
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 quat_to_euler(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings negative angles into 0..360: -90 becomes 270.
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    }
    return deg;
}

glm::vec3 Transform::euler_angles() const {
    return quat_to_euler(rotation());
}
void Transform::set_euler_angles(const glm::vec3& degrees) {
    set_rotation(euler_to_quat(degrees));
}
void Transform::set_local_euler_angles(const glm::vec3& degrees) {
    local_rotation = euler_to_quat(degrees);
    moved();
}
void Transform::rotate_local(const glm::vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; normalizing stops rounding
    // errors from building up over repeated turns.
    local_rotation = glm::normalize(local_rotation * euler_to_quat(degrees));
    moved();
}

glm::quat look_rotation(const glm::vec3& direction, const glm::vec3& up) {
    const float len = glm::length(direction);
    // Too short to give a direction, so the identity rotation is returned.
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 dir = direction / len;
    glm::vec3 u = up;
    // Within about 0.8 degrees of `up`, either way, the sideways axis is ill-defined, so Z stands
    // in.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) u = glm::vec3(0, 0, 1);
    return glm::normalize(glm::quatLookAt(dir, u));
}

}  // namespace qv
