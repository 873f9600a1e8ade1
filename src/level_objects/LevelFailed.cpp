/*
 * Records a hit by the car in static fields of Gamemanager, so no reference to a controller object
 * is needed.
 */
#include "level_objects/LevelFailed.h"

#include <string>

#include "level/Gamemanager.h"
#include "level_objects/Tags.h"
#include "platform/app/DebugLog.h"
#include "platform/scene/GameObject.h"

namespace qv {

void LevelFailed::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player) return;
    ++Gamemanager::counter;
    Gamemanager::hitTextChange = true;
    // Logged after the increment, so the number includes this hit.
    log().write(std::to_string(Gamemanager::counter));
    Gamemanager::Levelfail = 1;
}

}  // namespace qv
