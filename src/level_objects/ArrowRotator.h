#pragma once

#include "platform/scene/Component.h"

namespace qv {

// Spins a marker about its own vertical axis by a fixed step per frame (so the speed follows the
// frame rate, and it spins on while the game is paused).
class ArrowRotator : public Component {
public:
    static constexpr float kStepDegrees = 4.0f;  // per frame, about the local Y axis

    void update() override;
};

}  // namespace qv
