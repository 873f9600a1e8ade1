#include "scenes/CarParkBuilding.h"

#include <cmath>

#include <glm/glm.hpp>

#include "level_objects/LevelFailed.h"
#include "scenes/LevelSounds.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "scenes/LevelPieces.h"
#include "scenes/SceneAssets.h"

namespace qv {

namespace {

const glm::vec4 kSlab{0.7f, 0.7f, 0.72f, 1};
const glm::vec4 kRampColour{0.6f, 0.6f, 0.63f, 1};
const glm::vec4 kParapet{0.8f, 0.78f, 0.7f, 1};
constexpr float kSlabThick = 0.4f;  // metres
constexpr float kDeckTop[] = {3.4f, 6.6f, 9.8f};  // decks 1, 2 and the roof

// A solid box drawn in concrete; `centre` in the building's frame.
GameObject& block(Scene& s, const char* name, GameObject& parent, glm::vec3 size, glm::vec3 centre,
                  glm::vec4 colour = kSlab) {
    GameObject& o = mesh_object(s, name, &parent, assets::box(size), colour, centre,
                                assets::concrete(), {std::max(1.0f, size.x / 5), size.z / 5});
    o.add<Collider>().size = size;
    return o;
}

// A straight ramp whose top surface runs from `foot` (on the ground) to `top` (x, z the middle of
// each end; y the height), `width` wide, with a low wall along both sides.
void ramp(Scene& s, GameObject& parent, const char* name, glm::vec3 foot, glm::vec3 top,
          float width) {
    const glm::vec3 run = top - foot;
    const float length = glm::length(run);
    const float pitch = std::asin(run.y / length);
    const float yaw = std::atan2(-run.x, -run.z);
    GameObject& r = s.create(name, &parent);
    // The slab's centre sits under the middle of its top surface, so that surface meets the
    // ground at the foot and the landing at the top.
    const glm::vec3 mid = 0.5f * (foot + top);
    r.transform().local_position = mid - glm::vec3(0, kSlabThick / 2 / std::cos(pitch), 0);
    r.transform().set_local_euler_angles({glm::degrees(pitch), glm::degrees(yaw), 0});
    const glm::vec3 size{width, kSlabThick, length};
    add_mesh(r, assets::box(size), kRampColour, assets::concrete(), {1, length / 5});
    r.add<Collider>().size = size;
    for (int side = -1; side <= 1; side += 2) {
        GameObject& wall = mesh_object(s, "RampWall", &r, assets::box({0.25f, 0.7f, length}),
                                       kParapet, {side * (width / 2 + 0.125f), 0.45f, 0});
        wall.add<Collider>().size = {0.25f, 0.7f, length};
    }
}

}  // namespace

GameObject& build_car_park(Scene& s) {
    GameObject& building = s.create("MultiStoryBuilding");
    // Children are placed in the lot's frame: the building stands at the origin.
    for (int k = 0; k < 3; ++k) {
        const float y = kDeckTop[k] - kSlabThick / 2;
        block(s, k < 2 ? "Deck" : "Roof", building, {40, kSlabThick, 30}, {0, y, -70});
    }
    // Parapets round decks 1 and 2, open where the landings join them.
    for (int k = 0; k < 2; ++k) {
        const float y = kDeckTop[k] + 0.4f;
        block(s, "Parapet", building, {40, 0.8f, 0.25f}, {0, y, -55.1f}, kParapet);
        const float open_x = k == 0 ? 19.9f : -19.9f;   // the side the landing joins
        const float shut_x = -open_x;
        block(s, "Parapet", building, {0.25f, 0.8f, 30}, {shut_x, y, -70}, kParapet);
        // The joined side is open from z -85 to -72, walled to the south of that.
        block(s, "Parapet", building, {0.25f, 0.8f, 17}, {open_x, y, -63.5f}, kParapet);
    }
    for (int ix = -2; ix <= 2; ++ix) {
        for (int iz = -1; iz <= 1; ++iz) {
            const glm::vec3 at{ix * 9.5f, 4.9f, -70 + iz * 13.0f};
            GameObject& p = block(s, "Pillar", building, {0.7f, 9.8f, 0.7f}, at);
            GameObject& hit = s.create("PillarHitVolume", &p);
            trigger_box(hit, {0.94f, 9.8f, 0.94f});
            hit.add<LevelFailed>();
            add_hit_sound(hit, hit_sound_name(LevelObstacle::Kind::Pillar));
        }
    }
    GameObject& back = mesh_object(s, "BackWall", &building, assets::box({40, 10, 0.5f}),
                                   glm::vec4(0.55f, 0.58f, 0.65f, 1), {0, 5, -85.25f});
    back.add<Collider>().size = {40, 10, 0.5f};

    // East ramp and landing to deck 1; west ramp and landing to deck 2.
    ramp(s, building, "RampToDeck1", {23, 0, -40}, {23, kDeckTop[0], -72}, 5.0f);
    block(s, "Landing1", building, {5.5f, kSlabThick, 13}, {22.75f, kDeckTop[0] - 0.2f, -78.5f});
    block(s, "LandingWall", building, {0.25f, 0.8f, 13}, {25.6f, kDeckTop[0] + 0.4f, -78.5f},
          kParapet);
    ramp(s, building, "RampToDeck2", {-23, 0, -20}, {-23, kDeckTop[1], -72}, 5.0f);
    block(s, "Landing2", building, {5.5f, kSlabThick, 13}, {-22.75f, kDeckTop[1] - 0.2f, -78.5f});
    block(s, "LandingWall", building, {0.25f, 0.8f, 13}, {-25.6f, kDeckTop[1] + 0.4f, -78.5f},
          kParapet);
    return building;
}

}  // namespace qv
