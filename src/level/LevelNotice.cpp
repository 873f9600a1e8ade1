/*
 * Looks up the stored level's problem text once at start; an empty text hides the object, any
 * other is shown and logged.
 */
#include "level/LevelNotice.h"

#include "level/LevelCatalogue.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {

void LevelNotice::start() {
    const int level = store().get_int(keys::Level);
    // A stored number outside 1..25 is not looked up and leaves the notice hidden.
    std::string problem =
        level >= 1 && level <= 25 ? LevelCatalogue::instance().problem(level) : std::string();
    object().set_active(!problem.empty());
    if (message) message->text = problem;
    if (!problem.empty()) log().write("level " + std::to_string(level) + " refused: " + problem);
}

}  // namespace qv
