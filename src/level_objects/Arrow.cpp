/*
 * Picks the target once at start from the level number, then hands the turning to turn_toward each
 * frame with that frame's time step.
 */
#include "level_objects/Arrow.h"

#include <string>

#include "level/Gamemanager.h"
#include "level_objects/TurnToward.h"
#include "platform/time/GameClock.h"

namespace qv {

void Arrow::start() {
    const std::int32_t level = Gamemanager::getLevel;
    if (level < 1 || level > kListedLevels) return;
    // Level 3 takes entry 2. A null entry replaces the scene's Target too, and late_update then
    // leaves the arrow still.
    const std::size_t index = static_cast<std::size_t>(level - 1);
    if (index >= TargetList.size()) {
        missing_.report(*this, "Arrow",
                        "TargetList holds " + std::to_string(TargetList.size()) +
                            " entries, level " + std::to_string(level) + " needs entry " +
                            std::to_string(index) + "; keeping the scene's Target");
        return;
    }
    Target = TargetList[index];
}

void Arrow::late_update() {
    if (Target == nullptr) return;
    turn_toward(transform(), *Target, smooth, damping, clock().delta_time());
}

}  // namespace qv
