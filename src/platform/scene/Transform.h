#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qv {

class GameObject;

// Position, rotation and scale of a scene object, relative to its parent.
// Axes: Y up, metres; an object faces its local -Z (forward) with +X on its right, as GL cameras
// do.
//
// The setters tell the scene that the object moved, which is how colliders on it and its children
// follow. Code that writes the fields directly once the object is live (past its scene's build)
// calls moved() after; fixed colliders and trigger volumes do not look for moves themselves.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    void moved();

    glm::vec3 local_position{0.0f};
    glm::quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale{1.0f};

    glm::vec3 position() const;
    void set_position(const glm::vec3& world);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& world);

    // Euler angles in degrees (X, Y, Z), applied Z then X then Y like most editors show them.
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);
    void set_local_euler_angles(const glm::vec3& degrees);
    // Turns about the object's own axes by these angles in degrees.
    void rotate_local(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0.0f, 0.0f, -1.0f); }
    glm::vec3 right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

    glm::mat4 local_matrix() const;
    glm::mat4 world_matrix() const;

    const Transform* parent() const;

private:
    GameObject& owner_;
};

// Rotation whose forward (-Z) faces `direction`, with `up` as close to up as it can be.
glm::quat look_rotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat euler_to_quat(const glm::vec3& degrees);
glm::vec3 quat_to_euler(const glm::quat& q);

}  // namespace qv
