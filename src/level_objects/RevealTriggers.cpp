/*
 * Lets only the car through to the subclass's reveal(), which comes back to show() with its
 * fields.
 */
#include "level_objects/RevealTriggers.h"

#include "level_objects/Tags.h"
#include "platform/scene/GameObject.h"

namespace qv {

void RevealTrigger::on_trigger_enter(GameObject& other) {
    if (other.tag == tags::Player) reveal();
}

void RevealTrigger::show(const char* component, Shown first) {
    if (missing_.check(first.object, *this, component, first.field)) first.object->set_active(true);
}

void RevealTrigger::show(const char* component, Shown first, Shown second) {
    // Each object is checked separately, so an unset first one does not keep the second hidden.
    show(component, first);
    show(component, second);
}

}  // namespace qv
