#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace qv {

// A camera on a scene object; it looks along the object's forward (-Z). Active cameras draw in
// order of `depth`, later ones over earlier ones.
class Camera : public Component {
public:
    Camera() : Component(Role::camera) {}
    float field_of_view = 60.0f;  // degrees, vertical
    float near_clip = 0.1f;       // metres
    float far_clip = 300.0f;      // metres: the far drawing distance
    int depth = 0;
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the window
    std::optional<glm::vec4> clear_colour = glm::vec4(0.55f, 0.7f, 0.88f, 1.0f);
};

}  // namespace qv
