#pragma once

#include <string>

namespace qv {

class SettingsStore;

// How well a won level run went, and the best of it kept for each level under keys of its own
// (the completion marks and the cash stay as they are).
namespace run_record {

// 3 for a run without a hit, 2 for one, 1 for two or more (a win after a loss still earns one).
int stars(int hits);
// "★★☆": filled stars first, out of three; empty for 0.
std::string stars_text(int stars);
// "0:42.5", minutes and seconds to a tenth; negative or not finite counts as 0.
std::string time_text(double seconds);

struct Best {
    int stars = 0;               // the most stars, this run's included
    double seconds = 0;          // the shortest time, this run's included
    double previous_seconds = 0;  // the shortest before this run; 0: none
};
// Keeps `stars` and `seconds` for `level` (1..25) where they beat the kept ones; returns the
// best after it. A level outside 1..25 keeps nothing.
Best keep_best(SettingsStore& store, int level, int stars, double seconds);

}  // namespace run_record
}  // namespace qv
