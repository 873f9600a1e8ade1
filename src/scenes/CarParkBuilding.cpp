#include "scenes/CarParkBuilding.h"

#include <cmath>

#include <glm/glm.hpp>

#include "level_objects/LevelFailed.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "scenes/CarParkFittings.h"
#include "scenes/LevelPieces.h"
#include "scenes/LevelSounds.h"
#include "scenes/SceneAssets.h"

namespace qv {

namespace {

using namespace car_park;
using assets::kPillarHeight;

// Colours multiply the textures: the deck concrete carries its own tone.
const glm::vec4 kSlab{1.0f, 1.0f, 1.0f, 1};
const glm::vec4 kRampColour{0.95f, 0.95f, 0.97f, 1};
const glm::vec4 kParapet{1.08f, 1.06f, 1.0f, 1};
const glm::vec4 kBackWall{0.86f, 0.9f, 1.0f, 1};
constexpr float kSlabThick = 0.4f;  // metres

// A solid box drawn in deck concrete; `centre` in the building's frame. One texture repeat
// covers 5 m.
GameObject& block(Scene& s, const char* name, GameObject& parent, glm::vec3 size, glm::vec3 centre,
                  glm::vec4 colour = kSlab) {
    GameObject& o = mesh_object(s, name, &parent, assets::box(size), colour, centre,
                                assets::deck_concrete(), {std::max(1.0f, size.x / 5), size.z / 5});
    o.add<Collider>().size = size;
    return o;
}

// A straight ramp whose top surface runs from `foot` (on the ground) to `top` (x, z the middle of
// each end; y the height), `width` wide, with a low wall and a guard rail along both sides.
GameObject& ramp(Scene& s, GameObject& parent, const char* name, glm::vec3 foot, glm::vec3 top,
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
    add_mesh(r, assets::box(size), kRampColour, assets::deck_concrete(), {1, length / 5});
    r.add<Collider>().size = size;
    for (int side = -1; side <= 1; side += 2) {
        GameObject& wall = mesh_object(s, "RampWall", &r, assets::box({0.25f, 0.7f, length}),
                                       kParapet, {side * (width / 2 + 0.125f), 0.45f, 0},
                                       assets::deck_concrete(), {0.2f, length / 5});
        wall.add<Collider>().size = {0.25f, 0.7f, length};
    }
    // The rail stands on the walls' tops, 0.8 m over the ramp: a car meets the wall first.
    // Matt like the other plain-coloured things, it joins their draw.
    mesh_object(s, "RampRails", &r, guard_rails(length, width + 0.25f, 0.8f), glm::vec4(1.0f),
                {0, 0, 0});
    return r;
}

}  // namespace

GameObject& build_car_park(Scene& s) {
    GameObject& building = s.create("MultiStoryBuilding");
    // Children are placed in the lot's frame: the building stands at the origin.
    for (int k = 0; k < 3; ++k) {
        const float y = kDeckTop[k] - kSlabThick / 2;
        block(s, k < 2 ? "Deck" : "Roof", building, {40, kSlabThick, 30}, {0, y, -70});
    }
    // The ground floor has a concrete floor like the decks above, laid on the lot's ground: the
    // lot shows round the building's foot only.
    GameObject& floor = mesh_object(s, "GroundFloor", &building, assets::plane({40, 30}, {8, 6}),
                                    kSlab, {0, 0.006f, -70}, assets::deck_concrete());
    floor.get<MeshRenderer>()->casts_shadow = false;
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
    // Pillars: concrete with hazard stripes from each floor up; one texture from foot to roof.
    for (float px : kPillarX) {
        for (float pz : kPillarZ) {
            const glm::vec3 at{px, kPillarHeight / 2, pz};
            const glm::vec3 size{kPillarSide, kPillarHeight, kPillarSide};
            GameObject& p =
                mesh_object(s, "Pillar", &building, assets::box(size), glm::vec4(1.0f), at,
                            assets::pillar());
            p.add<Collider>().size = size;
            GameObject& hit = s.create("PillarHitVolume", &p);
            trigger_box(hit, {0.94f, kPillarHeight, 0.94f});
            hit.add<LevelFailed>();
            add_hit_sound(hit, hit_sound_name(LevelObstacle::Kind::Pillar));
        }
    }
    GameObject& back = mesh_object(s, "BackWall", &building, assets::box({40, 10, 0.5f}), kBackWall,
                                   {0, 5, -85.25f}, assets::deck_concrete(), {8, 2});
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

    add_car_park_fittings(s, building);
    return building;
}

}  // namespace qv
