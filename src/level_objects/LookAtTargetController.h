#pragma once

#include "platform/scene/Component.h"

namespace qv {

// An arrow of the checkpoint chain: every frame, after all per-frame handlers, it turns toward
// Target, which the CheckpointController sets to the current checkpoint.
class LookAtTargetController : public Component {
public:
    GameObject* Target = nullptr;  // none: the arrow does not turn
    bool smooth = true;            // turn gradually rather than face the target at once
    float damping = 6.0f;          // speed of the gradual turn, per second

    void late_update() override;
};

}  // namespace qv
