#pragma once

#include <cstdint>
#include <vector>

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

class Checkpoint;
class LookAtTargetController;

// Shows the checkpoints of CheckpointsList one at a time and points its five arrows at the shown
// one. Passing a checkpoint shows the next; passing the last hides it and all five arrows. The
// chain only moves forward and starts again with the next load of the scene.
class CheckpointController : public Component {
public:
    static constexpr std::size_t kArrows = 5;  // entries 0..4 of Arrow are used

    std::vector<Checkpoint*> CheckpointsList;    // in the order they are to be passed
    std::vector<LookAtTargetController*> Arrow;  // at least 5
    Checkpoint* CurrentCheckpoint = nullptr;     // the shown checkpoint; none before the start
    std::int32_t CheckpointId = 0;               // position of CurrentCheckpoint in the list

    CheckpointController();

    void start() override;

    void SetCurrentCheckpoint(Checkpoint& checkpoint);
    // The listener on the current checkpoint: moves the chain on by one.
    void CheckpointActivated();

private:
    void release_current();
    LookAtTargetController* arrow(std::size_t index);

    MissingRefs missing_;
};

}  // namespace qv
