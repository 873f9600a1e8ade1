#include "menus/Garage.h"
#include "platform/scene/SceneManager.h"
#include "scenes/SceneBuilders.h"

namespace qv {

void build_garage(SceneBuild& build) { build.scene().create("Garage").add<Garage>(); }

}  // namespace qv
