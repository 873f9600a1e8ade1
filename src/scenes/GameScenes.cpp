#include "scenes/GameScenes.h"

#include "platform/app/Console.h"
#include "platform/app/Engine.h"
#include "platform/scene/SceneManager.h"
#include "scenes/DrivingConsole.h"
#include "scenes/MenuDressing.h"
#include "scenes/SceneBuilders.h"
#include "settings/GraphicsChoice.h"
#include "state/ProgressMerge.h"
#include "scenes/SharedLevelFlags.h"

namespace qv {

void register_game_scenes(Engine& engine) {
    // A run on a scratch copy of an unreadable save joins the real one by the game's own rules.
    engine.store().set_merge(merge_progress);
    struct Entry {
        const char* name;
        void (*build)(SceneBuild&);
    };
    static const Entry scenes[] = {
        {"MainMenu", build_main_menu},
        {"Garage", build_garage},
        {"LevelSelection", build_level_selection},
        {"NewMainScene", build_driving_scene},
        {"Sandbox", build_sandbox},  // every engine feature on one screen
    };
    for (const Entry& e : scenes) {
        engine.scenes().register_scene(e.name, [build = e.build](SceneBuild& b) {
            build(b);
            // Last, so that it draws over the rest of the screen.
            b.add_step([&b] { add_save_status(b.scene()); });
        });
    }
    // The saved graphics choice holds from the first frame, whichever scene comes first.
    GraphicsChoice::apply_stored(engine);
}

void register_game_console(Engine& engine, Console& console) {
    register_shared_level_flags(console);
    register_driving_console(engine, console);
}

}  // namespace qv
