#include "menus/PlayGame.h"
#include "platform/scene/SceneManager.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ServiceObject.h"

namespace qv {

void build_main_menu(SceneBuild& build) {
    Scene& s = build.scene();
    s.create("PlayGame").add<PlayGame>();
    create_service_object(s);
}

}  // namespace qv
