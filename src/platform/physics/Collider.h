#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace qv {

class PhysicsSystem;

// A collider on a scene object: a box or an upright cylinder, centred `center` metres from the
// object's origin (in the object's frame), sized in metres. A trigger reports what enters and
// leaves it to the components of its object; otherwise it is a body: fixed by default, or dynamic
// with a mass. Disabling the component, or hiding its object, switches the collider off.
class Collider : public Component {
public:
    enum class Kind { Box, Cylinder };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // box: full width, height, length
    float radius = 0.5f;   // cylinder
    float height = 1.0f;   // cylinder, full height
    glm::vec3 center{0.0f};
    bool is_trigger = false;
    BodyType body = BodyType::fixed;
    float mass = 0.0f;             // kg, dynamic bodies
    glm::vec4 debug_colour{0.0f};  // RGBA 0..1 in the F3 view; alpha 0: the view's own colour

    void awake() override;
    void on_destroy() override;

    Shape shape() const;

private:
    friend class PhysicsSystem;
    PhysicsSystem* physics_ = nullptr;  // the system that holds this collider, if any
    std::uint64_t user_ = 0;            // its entry there
};

// What game code may do to a physics body: hold it still, let it go again.
class Rigidbody : public Component {
public:
    virtual void set_kinematic(bool kinematic);
    virtual bool is_kinematic() const;
};

}  // namespace qv
