#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace qv {

// Turns a picture steadily about Z at 180 degrees per second of game time, the Z angle
// decreasing; it stands still while the game is paused.
class ImageRotate : public Component {
public:
    static constexpr float kDegreesPerSecond = -180.0f;  // added to Z per game second

    glm::vec3 rotationEuler{0.0f};  // the object's current turn, Euler X, Y, Z in degrees

    void update() override;
};

}  // namespace qv
