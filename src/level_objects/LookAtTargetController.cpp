/*
 * Turns its own object toward Target once per frame through the shared turn_toward(), scaled by
 * game time.
 */
#include "level_objects/LookAtTargetController.h"

#include "level_objects/TurnToward.h"
#include "platform/time/GameClock.h"

namespace qv {

void LookAtTargetController::late_update() {
    // Having no target is a normal state, so it is not reported.
    if (Target == nullptr) return;
    turn_toward(transform(), *Target, smooth, damping, clock().delta_time());
}

}  // namespace qv
