/*
 * Moves game time on by a scaled frame rounded to whole ticks, or by a given tick count with
 * negatives taken as 0, keeping the unscaled wall time beside it.
 */
#include "platform/time/GameClock.h"

#include <cmath>

namespace qv {

std::int64_t GameClock::to_ticks(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond));
}

void GameClock::advance(double real_seconds) {
    real_delta_ = real_seconds;
    frame_ = to_ticks(real_seconds * static_cast<double>(scale_));
    now_ += frame_;
    ++frames_;
}

void GameClock::advance_ticks(std::int64_t ticks, double real_seconds) {
    real_delta_ = real_seconds;
    frame_ = ticks < 0 ? 0 : ticks;
    now_ += frame_;
    ++frames_;
}

}  // namespace qv
