#pragma once

#include <string>
#include <vector>

#include "level/LevelFile.h"

namespace qv {

class Engine;

// How hard a level is, by the numbers: what its file says and how long the autopilot takes.
struct LevelDifficulty {
    int level = 0;
    std::string panel;        // "Beginner", "Advanced" or "Expert", as the level selection has it
    float route_m = 0;        // metres the solution route runs, from the start
    int reversals = 0;        // changes of direction along it
    float clearance_m = -1;   // room each side of the widest car between the bay's lines; -1: a
                              // goal volume, no bay
    double autopilot_s = -1;  // game seconds from the start to the level-complete panel; -1: not
                              // won within the time allowed
    int hits = 0;             // hits the autopilot took on the way
};

// What the file says (route, reversals, clearance); the autopilot's columns stay unset.
LevelDifficulty level_difficulty(const LevelData& level);

// Plays every level file that loads with `car` and the autopilot, in a headless engine that has
// the game's scenes, physics and widgets, and measures it.
std::vector<LevelDifficulty> measure_levels(Engine& engine, int car);

// The report as a Markdown table, one row a level.
std::string difficulty_table(const std::vector<LevelDifficulty>& rows);

// `quorvale --level-report`: measures the shipped levels headless and prints the table.
int print_level_report();

}  // namespace qv
