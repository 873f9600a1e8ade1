/*
 * Sets a request value on the level controller when the player enters; other objects are ignored.
 */
#include "level_objects/CameraChangeCheck.h"

#include "level/Gamemanager.h"
#include "level_objects/Tags.h"
#include "platform/scene/GameObject.h"

namespace qv {

void CameraChangeCheck::on_trigger_enter(GameObject& other) {
    if (other.tag == tags::Player) Gamemanager::carcamerchangerequest = 1;
}

}  // namespace qv
