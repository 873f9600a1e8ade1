/*
 * Shows a hint on entry and hides it by a delayed call after the car has left. Entries are counted
 * in inside_ and each one moves hide_at_ on; HideHint() tests both again because earlier calls
 * stay scheduled.
 */
#include "level_objects/Reversetext.h"

#include <algorithm>

#include "level_objects/Tags.h"
#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Widgets.h"

namespace qv {

Reversetext::Reversetext() {
    bind("HideHint", &Reversetext::HideHint);
}

void Reversetext::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player) return;
    if (missing_.check(Reverse, *this, "Reversetext", "Reverse")) {
        // Counted only when the hint is set; otherwise the exit finds 0 and schedules nothing.
        ++inside_;
        hide_at_ = clock().now_ticks() + GameClock::to_ticks(kReadSeconds);
        Reverse->object().set_active(true);
    }
}

void Reversetext::on_trigger_exit(GameObject& other) {
    if (other.tag != tags::Player || inside_ == 0) return;
    if (--inside_ > 0) return;
    // An entry at 10 s sets 14 s: leaving at 11 s waits 3 s, leaving at 20 s waits 0.
    const std::int64_t wait = std::max<std::int64_t>(hide_at_ - clock().now_ticks(), 0);
    invoke_after("HideHint", GameClock::to_seconds(wait));
}

void Reversetext::HideHint() {
    // An earlier exit's call finds the car back in the zone, or a later entry's reading time.
    if (inside_ > 0 || clock().now_ticks() < hide_at_ || !Reverse) return;
    Reverse->object().set_active(false);
}

}  // namespace qv
