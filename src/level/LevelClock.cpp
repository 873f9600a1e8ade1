/*
 * Adds up a run's game ticks from the first driven frame on; that frame's ticks count in full, and
 * a reset also lifts a hold.
 */
#include "level/LevelClock.h"

#include "platform/time/GameClock.h"

namespace qv {

void LevelClock::advance(std::int64_t game_ticks, bool driving, bool covered) {
    if (held || covered || game_ticks <= 0) return;
    if (!started_ && !driving) return;
    started_ = true;
    ticks_ += game_ticks;
}

void LevelClock::reset() {
    started_ = false;
    ticks_ = 0;
    held = false;
}

double LevelClock::seconds() const {
    return GameClock::to_seconds(ticks_);
}

}  // namespace qv
