/*
 * The verdict reached when a press goes down holds for its later moves and its up, except that an
 * open view drops every part.
 */
#include "platform/ads/OverlayTapGuard.h"

namespace qv {

void OverlayTapGuard::set_open(bool open) {
    // Only the step from open to closed starts the quiet time, so repeated calls with false do not
    // prolong it.
    if (open_ && !open) quiet_left_ = kQuietSeconds;
    open_ = open;
}

void OverlayTapGuard::advance(double real_seconds) {
    if (!open_ && quiet_left_ > 0.0) quiet_left_ -= real_seconds;
}

bool OverlayTapGuard::drop(Phase phase) {
    if (phase == Phase::down) {
        dropping_press_ = quiet();
        return dropping_press_;
    }
    if (open_) return true;
    const bool drop = dropping_press_;
    if (phase == Phase::up) dropping_press_ = false;
    return drop;
}

}  // namespace qv
