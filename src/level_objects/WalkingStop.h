#pragma once

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

class Animator;

// Where the walking pedestrian stops: when the pedestrian (tag "ArbiWalkingStop") enters, the
// animation flag "Walikingarbi" is set on `anim`, and 2 s of game time later this object (with its
// volume) is removed from the scene.
class WalkingStop : public Component {
public:
    static constexpr double kRemoveDelay = 2.0;  // game seconds from the entry to the removal

    Animator* anim = nullptr;  // the pedestrian's animation controller (on another object)

    void on_trigger_enter(GameObject& other) override;

    Sequence Delay();  // waits 2 s, then removes this object

private:
    MissingRefs missing_;
};

}  // namespace qv
