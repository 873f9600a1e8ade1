#pragma once

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

class Animator;

// A pedestrian who starts walking (animation flag "ArbiWalk" on) when the car enters the volume.
class AtrbiWalk : public Component {
public:
    Animator* anim = nullptr;  // this object's animation controller, looked up at start

    void start() override;
    void on_trigger_enter(GameObject& other) override;

private:
    MissingRefs missing_;
};

}  // namespace qv
