/*
 * Looks up the animator at start and switches its walk flag on when the player enters; nothing
 * here clears the flag, so later entries change nothing.
 */
#include "level_objects/AtrbiWalk.h"

#include "level_objects/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace qv {

void AtrbiWalk::start() {
    anim = object().get<Animator>();
}

void AtrbiWalk::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player) return;
    if (missing_.check(anim, *this, "AtrbiWalk", "anim (no Animator on this object)")) {
        anim->set_bool("ArbiWalk", true);
    }
}

}  // namespace qv
