#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/render/RenderAssets.h"

namespace qv {

class GameObject;
class MeshRenderer;
class Scene;

// Meshes and textures made once per run and shared by every scene that shows them.
namespace assets {

MeshRef box(glm::vec3 size);
MeshRef cylinder(float radius, float height, int segments = 24);
MeshRef plane(glm::vec2 size, glm::vec2 uv_repeat);
MeshRef ramp(float width, float length, float height);

// Starts making the shared textures in the background (call early at start-up).
void prepare();

// One repeat of the lot's grounds covers 12 m.
TextureRef asphalt();         // the lot of levels 1-10: fresh asphalt
TextureRef worn_asphalt();    // the lot of levels 11-20: patched, cracked and stained
TextureRef yard_concrete();   // the lot of levels 21-25: concrete slabs of 3 m
TextureRef asphalt_marked();  // asphalt with a painted bay a repeat
TextureRef deck_concrete();   // the car park's decks and ramps: two slabs a repeat
TextureRef showroom_floor();  // the menus' polished floor
// A pillar face from top to foot (kPillarHeight) with hazard stripes from each floor up.
TextureRef pillar();
TextureRef signs();    // the car park's sign faces, SignFace order, one square cell each
TextureRef checker();  // the sandbox's test pattern
TextureRef stone();
TextureRef wood();
TextureRef concrete();

constexpr float kPillarHeight = 9.8f;  // metres, the car park's pillars from the ground to the roof

}  // namespace assets

// An object showing `mesh` with one material; the car models and the level pieces use it.
MeshRenderer& add_mesh(GameObject& object, MeshRef mesh, glm::vec4 colour,
                       TextureRef texture = nullptr, glm::vec2 texture_scale = glm::vec2(1.0f));
GameObject& mesh_object(Scene& scene, const std::string& name, GameObject* parent, MeshRef mesh,
                        glm::vec4 colour, glm::vec3 position, TextureRef texture = nullptr,
                        glm::vec2 texture_scale = glm::vec2(1.0f));

// The look of car `index` (0..6): a body, its glass, its lamps and four wheels under `parent`,
// front towards -Z.
// Returns the wheel objects in the order front-left, front-right, rear-left, rear-right.
struct CarModel {
    GameObject* body = nullptr;
    // The lamps' lenses, which CarLamps lights with what the car does.
    MeshRenderer* head_lamps = nullptr;
    MeshRenderer* tail_lamps = nullptr;
    MeshRenderer* reverse_lamps = nullptr;
    GameObject* wheels[4] = {};
    glm::vec3 size{0.0f};  // metres: width, height, length
    float wheel_radius = 0.0f;
    glm::vec3 wheel_centres[4] = {};
};
CarModel build_car_model(Scene& scene, GameObject& parent, int index);
// The same car standing still for good: all of it one mesh, drawn in one call (no wheel or
// lamp objects).
CarModel build_parked_car(Scene& scene, GameObject& parent, int index);

}  // namespace qv
