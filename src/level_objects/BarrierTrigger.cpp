/*
 * Logs each entry before the tag test, then fires the arm's animation for the player alone, using
 * the animator that start looked up on this object.
 */
#include "level_objects/BarrierTrigger.h"

#include "level_objects/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/app/DebugLog.h"
#include "platform/scene/GameObject.h"

namespace qv {

void BarrierTrigger::start() {
    anim = object().get<Animator>();
}

void BarrierTrigger::on_trigger_enter(GameObject& other) {
    log().write("trigger");
    if (other.tag != tags::Player) return;
    if (missing_.check(anim, *this, "BarrierTrigger", "anim (no Animator on this object)")) {
        anim->set_trigger("Barrier");
    }
}

}  // namespace qv
