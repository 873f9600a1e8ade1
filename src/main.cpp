#include <cstring>

#include "launch/Launcher.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelReport.h"
#include "scenes/ReplayLaunch.h"
#include "scenes/SceneAssets.h"

int main(int argc, char** argv) {
    // The level designers' difficulty report: every level played headless by the autopilot.
    if (argc == 2 && std::strcmp(argv[1], "--level-report") == 0) return qv::print_level_report();
    return qv::launch_from_command_line(
        argc, argv,
        {qv::assets::prepare, qv::register_game_scenes, qv::register_game_console, qv::open_replay});
}
