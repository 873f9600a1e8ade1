/*
 * Passes entries on to whoever listens, such as CheckpointController for its current checkpoint.
 */
#include "level_objects/Checkpoint.h"

#include "platform/app/DebugLog.h"

namespace qv {

void Checkpoint::on_trigger_enter(GameObject& /*other*/) {
    log().write("Activate");
    if (!CheckpointActivated.empty()) CheckpointActivated.raise();
}

}  // namespace qv
