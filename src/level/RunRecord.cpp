/*
 * Grades a run by its hits, formats stars and times, and keeps the best per level in the settings
 * store. Stars and time are compared and written separately, so a kept pair can come from two
 * runs: with 2 stars and 42.5 s kept, a run of 3 stars in 50 s leaves 3 stars and 42.5 s.
 */
#include "level/RunRecord.h"

#include <cmath>
#include <cstdio>

#include "platform/store/SettingsStore.h"
#include "state/SaveKeys.h"

namespace qv::run_record {

int stars(int hits) {
    return hits <= 0 ? 3 : hits == 1 ? 2 : 1;
}

std::string stars_text(int stars) {
    std::string out;
    if (stars <= 0) return out;
    for (int k = 0; k < 3; ++k) out += k < stars ? "\u2605" : "\u2606";
    return out;
}

std::string time_text(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Rounding to whole tenths before splitting lets the carry reach the minutes: 59.96 s becomes
    // 600 tenths, "1:00.0".
    const long tenths = std::lround(seconds * 10.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return buf;
}

Best keep_best(SettingsStore& store, int level, int stars, double seconds) {
    Best best;
    if (level < 1 || level > 25) return best;
    const std::string stars_key = keys::level_stars(level);
    const std::string time_key = keys::level_best_time(level);
    best.stars = store.get_int(stars_key);
    // A stored time of 0 or less (absent, or written by hand), or not a number, is no time.
    const double kept = store.get_float(time_key);
    best.previous_seconds = std::isfinite(kept) && kept > 0 ? kept : 0.0;
    best.seconds = best.previous_seconds;
    if (stars > best.stars) {
        store.set_int(stars_key, stars);
        best.stars = stars;
    }
    // A time of 0 or less, or not a number, fails the first test and is not kept.
    if (seconds > 0 && (best.seconds <= 0 || seconds < best.seconds)) {
        store.set_float(time_key, static_cast<float>(seconds));
        best.seconds = seconds;
    }
    return best;
}

}  // namespace qv::run_record
