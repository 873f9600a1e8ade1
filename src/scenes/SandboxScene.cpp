#include "platform/scene/SceneManager.h"
#include "scenes/SceneBuilders.h"

namespace qv {

void build_sandbox(SceneBuild& build) { build.scene().create("Sandbox"); }

}  // namespace qv
