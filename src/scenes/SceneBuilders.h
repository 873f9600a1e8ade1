#pragma once

namespace qv {

class SceneBuild;

// One builder per scene, each in its own file.
void build_main_menu(SceneBuild& build);
void build_garage(SceneBuild& build);
void build_level_selection(SceneBuild& build);
void build_driving_scene(SceneBuild& build);
void build_sandbox(SceneBuild& build);

}  // namespace qv
