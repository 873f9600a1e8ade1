/*
 * Walks a list of checkpoints, keeping one shown and listened to while the arrows point at it.
 * Start hides them all and makes the first current; each activation advances CheckpointId and
 * hands over to the next entry. With three entries, the ids 1 and 2 select a checkpoint and 3 ends
 * the chain, hiding the arrows.
 */
#include "level_objects/CheckpointController.h"

#include <string>

#include "level_objects/Checkpoint.h"
#include "level_objects/LookAtTargetController.h"
#include "platform/scene/GameObject.h"

namespace qv {

CheckpointController::CheckpointController() {
    bind("CheckpointActivated", &CheckpointController::CheckpointActivated);
}

void CheckpointController::start() {
    if (CheckpointsList.empty()) return;
    for (std::size_t n = 0; n < CheckpointsList.size(); ++n) {
        Checkpoint* c = CheckpointsList[n];
        const std::string field = "CheckpointsList[" + std::to_string(n) + "]";
        if (missing_.check(c, *this, "CheckpointController", field)) c->object().set_active(false);
    }
    CheckpointId = 0;
    // A null first entry leaves no checkpoint current, so none is shown.
    if (CheckpointsList.front() != nullptr) SetCurrentCheckpoint(*CheckpointsList.front());
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint& checkpoint) {
    // The old checkpoint must be released before CurrentCheckpoint is overwritten, or it would
    // stay shown with its listener attached.
    release_current();
    CurrentCheckpoint = &checkpoint;
    checkpoint.CheckpointActivated.add(*this, [this] { CheckpointActivated(); });
    for (std::size_t n = 0; n < kArrows; ++n) {
        if (LookAtTargetController* a = arrow(n)) a->Target = &checkpoint.object();
    }
    checkpoint.object().set_active(true);
}

// Runs from inside the current checkpoint's raise, so release_current removes that listener while
// its event is still being raised.
void CheckpointController::CheckpointActivated() {
    ++CheckpointId;
    if (CheckpointId < static_cast<std::int32_t>(CheckpointsList.size())) {
        const std::size_t n = static_cast<std::size_t>(CheckpointId);
        Checkpoint* next = CheckpointsList[n];
        const std::string field = "CheckpointsList[" + std::to_string(n) + "]";
        // A null entry leaves the old checkpoint current and shown, though the id has advanced;
        // entering it again tries the entry after the gap.
        if (missing_.check(next, *this, "CheckpointController", field)) {
            SetCurrentCheckpoint(*next);
        }
        return;
    }
    // The last checkpoint is passed; CurrentCheckpoint keeps pointing at it.
    release_current();
    for (std::size_t n = 0; n < kArrows; ++n) {
        if (LookAtTargetController* a = arrow(n)) a->object().set_active(false);
    }
}

void CheckpointController::release_current() {
    if (CurrentCheckpoint == nullptr) return;
    CurrentCheckpoint->object().set_active(false);
    CurrentCheckpoint->CheckpointActivated.remove(*this);
}

// A list that is too short counts the same as a null entry: both give null, and the callers skip
// that arrow.
LookAtTargetController* CheckpointController::arrow(std::size_t index) {
    LookAtTargetController* a = index < Arrow.size() ? Arrow[index] : nullptr;
    const std::string field = "Arrow[" + std::to_string(index) + "]";
    return missing_.check(a, *this, "CheckpointController", field) ? a : nullptr;
}

}  // namespace qv
