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

// The builder that puts each level object in the scene, under the name its schema has
// (level/LevelObjectSchema.h): a new object is a row there and a row here.
struct LevelObjectBuilder {
    const char* component;
    void (*build)(ObjectBuild&);
};

const std::vector<LevelObjectBuilder>& level_object_builders();
const LevelObjectBuilder* find_level_object_builder(std::string_view component);

}  // namespace qv
