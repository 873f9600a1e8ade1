#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace qv {

// A light on a scene object: the sun (shining along the object's forward) or a point light.
// Disabling the component switches it off.
class Light : public Component {
public:
    Light() : Component(Role::light) {}
    enum class Kind { Directional, Point };
    Kind kind = Kind::Point;
    glm::vec3 colour{1.0f, 0.95f, 0.85f};
    float intensity = 1.0f;
    float range = 12.0f;  // metres, point lights
    bool shadows = true;  // the sun only
};

}  // namespace qv
