#pragma once

#include "platform/scene/Component.h"

namespace qv {

// Turns its object about its own Z axis by a fixed step per frame (so the speed follows the frame
// rate, and it turns on while the game is paused).
class Rotator : public Component {
public:
    static constexpr float kStepDegrees = 0.4f;  // per frame, about the local Z axis

    void update() override;
};

}  // namespace qv
