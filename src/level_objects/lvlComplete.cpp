/*
 * Raises the static win flag in Gamemanager when a Player-tagged object enters; other entrants
 * change nothing.
 */
#include "level_objects/lvlComplete.h"

#include "level/Gamemanager.h"
#include "level_objects/Tags.h"
#include "platform/scene/GameObject.h"

namespace qv {

void lvlComplete::on_trigger_enter(GameObject& other) {
    if (other.tag == tags::Player) Gamemanager::LevelComplete = 1;
}

}  // namespace qv
