#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace qv {

// Scene-wide look: ambient light and distance fog. The first active one counts.
class Environment : public Component {
public:
    Environment() : Component(Role::environment) {}
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    glm::vec3 fog_colour{0.62f, 0.72f, 0.84f};
    float fog_start = 60.0f;  // metres
    float fog_end = 0.0f;     // metres; fog is off while end <= start
};

}  // namespace qv
