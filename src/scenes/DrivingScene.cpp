#include "level/Gamemanager.h"
#include "platform/scene/SceneManager.h"
#include "scenes/SceneBuilders.h"

namespace qv {

void build_driving_scene(SceneBuild& build) {
    auto& gm = build.scene().create("Gamemanager").add<Gamemanager>();
    gm.start_order = -100;  // the level controller starts before the rest of its scene
}

}  // namespace qv
