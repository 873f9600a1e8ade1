/*
 * The car's entry sets an animation trigger and schedules two calls by name, which swap
 * ParkingWalk for GoText and later hide GoText. The constructor binds those names, and start()
 * must have fetched the animator before an entry can play the walk.
 */
#include "level_objects/TicketWalking.h"

#include "level_objects/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace qv {

TicketWalking::TicketWalking() {
    bind("Walking", &TicketWalking::Walking);
    bind("RemoveText", &TicketWalking::RemoveText);
    bind("ShowText", &TicketWalking::ShowText);
}

void TicketWalking::start() {
    anim = object().get<Animator>();
}

void TicketWalking::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player) return;
    // A missing animator costs only the animation; the timed steps below are still scheduled.
    if (missing_.check(anim, *this, "TicketWalking", "anim (no Animator on this object)")) {
        anim->set_trigger("TicketWalk");
    }
    invoke_after("Walking", kWalkTime);
    // Both delays count from the entry, so the message stays up for 9 - 6 = 3 s.
    invoke_after("RemoveText", kRemoveTime);
}

void TicketWalking::Walking() {
    if (missing_.check(ParkingWalk, *this, "TicketWalking", "ParkingWalk")) {
        ParkingWalk->set_active(false);
    }
    set_go_text(true);
}

void TicketWalking::RemoveText() {
    set_go_text(false);
}

void TicketWalking::ShowText() {
    set_go_text(true);
}

void TicketWalking::set_go_text(bool active) {
    if (missing_.check(GoText, *this, "TicketWalking", "GoText")) GoText->set_active(active);
}

}  // namespace qv
