#include "platform/app/launch/Launcher.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneAssets.h"

int main(int argc, char** argv) {
    return qv::launch_from_command_line(
        argc, argv, {qv::assets::prepare, qv::register_game_scenes, qv::register_game_console});
}
