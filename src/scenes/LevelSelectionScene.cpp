#include "menus/LevelSelection.h"
#include "platform/scene/SceneManager.h"
#include "scenes/SceneBuilders.h"

namespace qv {

void build_level_selection(SceneBuild& build) {
    build.scene().create("LevelSelection").add<LevelSelection>();
}

}  // namespace qv
