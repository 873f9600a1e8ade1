#pragma once

#include <vector>

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

// The guidance arrow of levels 1..5: at start it takes entry getLevel-1 of TargetList as its
// target (other levels keep the scene's Target), then every frame, after all per-frame handlers,
// turns toward it. Reads Gamemanager::getLevel, so the level controller must start first.
class Arrow : public Component {
public:
    static constexpr int kListedLevels = 5;  // levels 1..5 take their target from TargetList

    GameObject* Target = nullptr;         // what the arrow points at; none: it does not turn
    std::vector<GameObject*> TargetList;  // entry L-1 is the target of level L
    bool smooth = true;                   // turn gradually rather than face the target at once
    float damping = 6.0f;                 // speed of the gradual turn, per second

    void start() override;
    void late_update() override;

private:
    MissingRefs missing_;
};

}  // namespace qv
