#pragma once

namespace qv {

class Scene;
class GameObject;
class Image;
class Text;
struct LevelData;

// HUD pieces a level's objects point at (they live in the driving scene's HUD).
struct LevelHud {
    GameObject* hud = nullptr;      // the HUD
    GameObject* hints = nullptr;    // parent for a level's own hint texts, kept under the panels
    Image* parking = nullptr;       // the parking progress ring
    Text* printtex = nullptr;       // the wrong-parking message line
    GameObject* go_text = nullptr;  // "Go!" shown after a pedestrian's walk
};

struct BuiltLevel {
    GameObject* group = nullptr;  // LevelNObjectives, inactive
    GameObject* start = nullptr;  // the starting point marker
    GameObject* goal = nullptr;   // what the guidance arrow points at
};

// Builds one level's objects group from its checked file: the parking bay with its lines, four
// sensors and indicator (or the goal trigger), the obstacles with their hit volumes, and the
// level objects the file places.
BuiltLevel build_level(Scene& scene, const LevelData& level, const LevelHud& hud);

}  // namespace qv
