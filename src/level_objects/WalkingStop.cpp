/*
 * Reacts to one kind of visitor: the trigger filters by tag, sets the flag if the animator
 * reference passes its check, and starts the timed removal either way.
 */
#include "level_objects/WalkingStop.h"

#include "level_objects/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace qv {

void WalkingStop::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::ArbiWalkingStop) return;
    if (missing_.check(anim, *this, "WalkingStop", "anim")) anim->set_bool("Walikingarbi", true);
    start_sequence(Delay());
}

Sequence WalkingStop::Delay() {
    co_await wait(kRemoveDelay);
    scenes().destroy(object());
}

}  // namespace qv
