#pragma once

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

// A barrier gate: anything entering the volume removes `barrier1` from the scene for good and
// shows `barrier2` in its place.
class Barrier : public Component {
public:
    GameObject* barrier1 = nullptr;  // removed at the first entry; empty afterwards
    GameObject* barrier2 = nullptr;  // shown at every entry

    void on_trigger_enter(GameObject& other) override;

private:
    bool removed_ = false;
    MissingRefs missing_;
};

}  // namespace qv
