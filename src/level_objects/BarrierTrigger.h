#pragma once

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

class Animator;

// The barrier's arm: every entry writes "trigger" to the debug log; the car's entry also fires the
// animation trigger "Barrier" on the animation controller of this object.
class BarrierTrigger : public Component {
public:
    Animator* anim = nullptr;  // this object's animation controller, looked up at start

    void start() override;
    void on_trigger_enter(GameObject& other) override;

private:
    MissingRefs missing_;
};

}  // namespace qv
