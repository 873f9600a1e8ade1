/*
 * Keeps the latest read result for each level number, which level() offers as data and problem()
 * as a message; neither adds an entry for an unknown number.
 */
#include "level/LevelCatalogue.h"

namespace qv {

LevelCatalogue& LevelCatalogue::instance() {
    static LevelCatalogue catalogue;
    return catalogue;
}

void LevelCatalogue::put(int number, LevelResult result) {
    levels_[number] = std::move(result);
}

// Null for a refused file as well as for a number never put; problem() tells the two apart.
const LevelData* LevelCatalogue::level(int number) const {
    auto it = levels_.find(number);
    return it == levels_.end() ? nullptr : std::get_if<LevelData>(&it->second);
}

std::string LevelCatalogue::problem(int number) const {
    auto it = levels_.find(number);
    if (it == levels_.end()) return "Level " + std::to_string(number) + " is not built yet.";
    if (const auto* e = std::get_if<LevelError>(&it->second)) return e->text();
    return "";
}

}  // namespace qv
