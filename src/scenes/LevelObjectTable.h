#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Scene;
class GameObject;
class Checkpoint;
struct LevelHud;
struct LevelThing;

// One key a level object accepts in a level file, beyond the x, y, z, yaw, width and length
// every object takes.
struct ObjectKey {
    enum class Type { Number, Whole, Text };
    const char* name;
    Type type;
    float lo = 0.0f;  // numbers and whole numbers: the allowed range
    float hi = 0.0f;
    bool required = false;
    float fallback = 0.0f;  // numbers when not given; "same" keys take the object's own place
    const char* same_as = nullptr;  // "x", "z" or "y": defaults to the object's own
    const char* doc = "";
};

// What a builder gets: the object, already created in its level's group and placed, and what it
// may point at.
struct ObjectBuild {
    Scene& scene;
    GameObject& group;  // the level's objects group
    GameObject& object;
    const LevelThing& thing;
    const LevelHud& hud;
    std::map<int, Checkpoint*>& checkpoints;  // by `order`, for the level's checkpoint chain
};

// The level objects a level file may place: the component's name, what it does, the keys it
// takes and the builder that puts it in the scene. The level-file reader checks against this
// table and the level builder builds from it, so a new object is one row here.
struct LevelObjectKind {
    const char* component;
    const char* doc;
    std::vector<ObjectKey> keys;
    void (*build)(ObjectBuild&);
};

const std::vector<LevelObjectKind>& level_object_kinds();
const LevelObjectKind* find_level_object_kind(std::string_view component);

}  // namespace qv
