/*
 * Shows one scene object when the car enters; an unset reference is reported and skipped.
 */
#include "level_objects/Lighning.h"

#include "level_objects/Tags.h"
#include "platform/scene/GameObject.h"

namespace qv {

void Lighning::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player) return;
    if (missing_.check(lights, *this, "Lighning", "lights")) lights->set_active(true);
}

}  // namespace qv
