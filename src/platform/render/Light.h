#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace qv {

// A light on a scene object: the sun (shining along the object's forward), a point light, or
// a spot light (a beam along the object's forward, as a headlamp). Disabling the component
// switches it off.
class Light : public Component {
public:
    Light() : Component(Role::light) {}
    enum class Kind { Directional, Point, Spot };
    Kind kind = Kind::Point;
    glm::vec3 colour{1.0f, 0.95f, 0.85f};
    float intensity = 1.0f;
    float range = 12.0f;  // metres, point and spot lights
    bool shadows = true;  // the sun only
    // Spot lights: half-angles of the beam in degrees, full inside the inner, dark past the outer.
    float inner_degrees = 20.0f;
    float outer_degrees = 35.0f;
};

}  // namespace qv
