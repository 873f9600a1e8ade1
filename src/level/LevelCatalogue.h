#pragma once

#include <map>
#include <string>

#include "level/LevelFile.h"

namespace qv {

// The levels as the driving scene read them from their files this run: their data (for the
// autopilot and QA) and, for a file that was refused, what is wrong with it.
class LevelCatalogue {
public:
    static LevelCatalogue& instance();

    void put(int number, LevelResult result);
    const LevelData* level(int number) const;
    // Empty when the level is fine; otherwise the message shown instead of the level.
    std::string problem(int number) const;

private:
    std::map<int, LevelResult> levels_;
};

}  // namespace qv
