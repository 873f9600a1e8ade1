#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"

namespace qv {

// One checkpoint of a chain: anything entering its volume writes "Activate" to the debug log and
// raises CheckpointActivated. Hidden checkpoints receive no entries, so only the shown one counts.
class Checkpoint : public Component {
public:
    Listeners<> CheckpointActivated;

    void on_trigger_enter(GameObject& other) override;
};

}  // namespace qv
