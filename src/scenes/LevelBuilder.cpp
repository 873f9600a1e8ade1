#include "scenes/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "level/LevelFile.h"
#include "level_objects/ArrowRotator.h"
#include "level_objects/Checkpoint.h"
#include "level_objects/CheckpointController.h"
#include "level_objects/LevelFailed.h"
#include "level_objects/LookAtTargetController.h"
#include "level_objects/ParkingImage.h"
#include "level_objects/ParkingSensors.h"
#include "level_objects/lvlComplete.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshBuild.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"
#include "scenes/LevelObjectTable.h"
#include "scenes/LevelPieces.h"
#include "scenes/LevelSounds.h"
#include "scenes/PaintedMarks.h"
#include "scenes/SceneAssets.h"
#include "scenes/UiKit.h"

namespace qv {

namespace {

const glm::vec4 kLine = kRoadPaint;
const glm::vec4 kCone{0.98f, 0.45f, 0.08f, 1};
const glm::vec4 kConcrete{0.95f, 0.95f, 0.95f, 1};  // multiplies the deck concrete's own tone
const glm::vec4 kKerbRed{0.86f, 0.2f, 0.17f, 1}, kKerbWhite{0.95f, 0.95f, 0.93f, 1};
constexpr float kLineWidth = 0.12f;  // metres, painted bay lines
constexpr float kStartArrowAhead = 7.0f;  // metres from the start to the painted arrow's middle

// A kerb of `size` centred on the origin, its top edges chamfered, painted in red and white
// blocks of about half a metre along its length (Z).
MeshRef striped_kerb(glm::vec3 size) {
    static std::map<std::string, MeshRef> cache;
    const std::string key = std::to_string(size.x) + " " + std::to_string(size.y) + " " +
                            std::to_string(size.z);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    MeshData m;
    const int blocks = std::max(1, static_cast<int>(std::round(size.z / 0.5f)));
    const glm::vec3 h = size * 0.5f;
    const float top = h.x * 0.7f;  // half width across the top
    for (int b = 0; b < blocks; ++b) {
        const float z0 = -h.z + size.z * b / blocks, z1 = -h.z + size.z * (b + 1) / blocks;
        glm::vec3 c[8];
        for (int i = 0; i < 8; ++i) {
            const bool up = i & 2;
            const float x = (up ? top : h.x) * ((i & 1) ? 1.0f : -1.0f);
            c[i] = {x, up ? h.y : -h.y, (i & 4) ? z1 : z0};
        }
        mesh_build::add_hexahedron(m, c, b % 2 ? kKerbWhite : kKerbRed);
    }
    return cache[key] = make_mesh_asset("kerb " + key, std::move(m));
}
const glm::vec4 kGoal{0.2f, 0.85f, 0.35f, 0.35f};

// Hit volumes stand this far (m) proud of the solid shape on every side, so a touch that the
// solver keeps a hair's breadth apart still counts, and a gap the player can see does not.
constexpr float kHitMargin = 0.01f;
const glm::vec4 kHitColour{1.0f, 0.25f, 0.2f, 1};  // hit volumes in the F3 view

// A solid obstacle with its hit volume: entering the volume (a touch) counts a hit. The solid
// shape and its hit volume are what is drawn: the player sees what counts.
void obstacle(Scene& s, GameObject* group, const LevelObstacle& ob, int index) {
    GameObject& o = s.create("Obstacle" + std::to_string(index), group);
    place(o, ob.at);
    glm::vec3 size{1.0f};
    switch (ob.kind) {
        case LevelObstacle::Kind::Cone: {
            // A round cone on a foot hardly wider, too low for any car's body to meet.
            constexpr float radius = 0.22f, height = 0.72f;
            mesh_object(s, "Cone", &o, assets::cylinder(radius, height, 12), kCone,
                        {0, height / 2, 0});
            mesh_object(s, "ConeFoot", &o, assets::box({0.46f, 0.05f, 0.46f}), kCone,
                        {0, 0.025f, 0});
            Collider& solid = o.add<Collider>();
            solid.kind = Collider::Kind::Cylinder;
            solid.radius = radius;
            solid.height = height;
            solid.center = {0, height / 2, 0};
            if (ob.counts_hits) {
                GameObject& hit = s.create("HitVolume", &o);
                Collider& volume = trigger_box(hit, {}, solid.center);
                volume.kind = Collider::Kind::Cylinder;
                volume.radius = radius + kHitMargin;
                volume.height = height + 2 * kHitMargin;
                volume.debug_colour = kHitColour;
                hit.add<LevelFailed>();
                add_hit_sound(hit, hit_sound_name(ob.kind));
            }
            return;
        }
        case LevelObstacle::Kind::Wall: {
            const float len = ob.length > 0 ? ob.length : 6.0f;
            size = {0.3f, 1.2f, len};
            add_mesh(o, assets::box(size), kConcrete, assets::deck_concrete(), {0.3f, len / 5});
            o.get<MeshRenderer>()->casts_shadow = true;
            break;
        }
        case LevelObstacle::Kind::Pillar: {
            // The foot of a car park pillar's face: its lowest band of stripes.
            size = {0.6f, 3.0f, 0.6f};
            const float part = size.y / assets::kPillarHeight;
            add_mesh(o, assets::box(size), glm::vec4(1.0f), assets::pillar(), {1, part})
                .material()
                .texture_offset = {0, 1 - part};
            break;
        }
        case LevelObstacle::Kind::ParkedCar: {
            CarModel m = build_parked_car(s, o, ob.car);
            size = m.size;
            break;
        }
        case LevelObstacle::Kind::Kerb: {
            const float len = ob.length > 0 ? ob.length : 4.0f;
            size = {0.3f, 0.25f, len};
            add_mesh(o, striped_kerb(size), glm::vec4(1.0f));
            break;
        }
    }
    // Mesh boxes are centred; the cone and the car model stand on the ground already.
    const bool centred = ob.kind == LevelObstacle::Kind::Wall ||
                         ob.kind == LevelObstacle::Kind::Pillar ||
                         ob.kind == LevelObstacle::Kind::Kerb;
    if (centred) o.transform().local_position.y += size.y * 0.5f;
    const glm::vec3 center = centred ? glm::vec3(0) : glm::vec3(0, size.y * 0.5f, 0);
    solid_box(o, size, center);
    if (ob.counts_hits) {
        GameObject& hit = s.create("HitVolume", &o);
        trigger_box(hit, size + glm::vec3(2 * kHitMargin), center).debug_colour = kHitColour;
        hit.add<LevelFailed>();
        add_hit_sound(hit, hit_sound_name(ob.kind));
    }
}

// A painted line's middle and direction on the ground (x, z), to leave out a second line
// where one is already painted.
struct PaintedLine {
    glm::vec2 centre, along;
    float y;
};

// Lines painted along both sides of each parked car, as the bay it stands in; a side that would
// double a line already there (the goal bay's, a neighbour's) is left out.
void parked_bays(Scene& s, GameObject* group, const LevelData& d) {
    std::vector<PaintedLine> lines;
    const auto sides = [](const Placement& at, float half_width, auto&& each) {
        const float yaw = glm::radians(at.yaw);
        const glm::vec2 along{std::sin(yaw), std::cos(yaw)};
        const glm::vec2 across{std::cos(yaw), -std::sin(yaw)};
        for (int side = -1; side <= 1; side += 2) {
            each(PaintedLine{glm::vec2(at.x, at.z) + across * (side * half_width), along, at.y},
                 side * half_width);
        }
    };
    const auto doubled = [&](const PaintedLine& l) {
        for (const PaintedLine& o : lines) {
            const glm::vec2 gap = l.centre - o.centre;
            const bool parallel = std::abs(glm::dot(l.along, o.along)) > 0.95f;
            const float apart = std::abs(gap.x * l.along.y - gap.y * l.along.x);
            if (parallel && std::abs(l.y - o.y) < 0.5f && apart < 0.8f &&
                std::abs(glm::dot(gap, l.along)) < 3.0f)
                return true;
        }
        return false;
    };
    if (d.goal == LevelData::Goal::Bay)
        sides(d.goal_at, d.bay_width / 2, [&](const PaintedLine& l, float) { lines.push_back(l); });
    constexpr float kBayWidth = 2.9f, kBayLength = 5.4f;  // metres, round a parked car
    int n = 0;
    for (const LevelObstacle& ob : d.obstacles) {
        if (ob.kind != LevelObstacle::Kind::ParkedCar) continue;
        GameObject& bay = s.create("ParkedBay" + std::to_string(n++), group);
        place(bay, ob.at);
        sides(ob.at, kBayWidth / 2, [&](const PaintedLine& l, float x) {
            if (doubled(l)) return;
            lines.push_back(l);
            mesh_object(s, "BayLine", &bay, assets::box({kLineWidth, 0.02f, kBayLength}), kLine,
                        {x, 0.011f, 0})
                .get<MeshRenderer>()
                ->casts_shadow = false;
        });
    }
}

GameObject* parking_bay(Scene& s, GameObject* group, const LevelData& d, const LevelHud& hud) {
    GameObject& bay = s.create("ParkingBay", group);
    place(bay, d.goal_at);
    const float w = d.bay_width, l = d.bay_length, t = kLineWidth;
    // Painted lines: both sides and the far end, open at the entrance (+Z).
    mesh_object(s, "LineLeft", &bay, assets::box({t, 0.02f, l}), kLine, {-w / 2, 0.011f, 0});
    mesh_object(s, "LineRight", &bay, assets::box({t, 0.02f, l}), kLine, {w / 2, 0.011f, 0});
    mesh_object(s, "LineEnd", &bay, assets::box({w + t, 0.02f, t}), kLine, {0, 0.011f, -l / 2});
    GameObject& marker = mesh_object(s, "BayMarker", &bay, assets::box({w - 0.3f, 0.01f, l - 0.3f}),
                                     glm::vec4(0.25f, 0.8f, 0.4f, 0.25f), {0, 0.008f, 0});
    marker.get<MeshRenderer>()->material().transparent = true;
    marker.get<MeshRenderer>()->casts_shadow = false;
    // A marker turning over the bay, seen from afar.
    GameObject& beacon = mesh_object(s, "BayBeacon", &bay, assets::box({0.5f, 0.5f, 0.5f}),
                                     glm::vec4(0.25f, 0.85f, 0.4f, 1), {0, 3.2f, 0});
    beacon.transform().set_local_euler_angles({45, 0, 45});
    beacon.get<MeshRenderer>()->material().unlit = true;
    beacon.get<MeshRenderer>()->casts_shadow = false;
    beacon.add<ArrowRotator>();
    // The four sensors sit well inside the bay: a car parked within it covers all of them.
    // 1 and 2 at the entrance (left, right), 3 and 4 at the far end.
    const glm::vec3 sensor_size{0.3f, 1.0f, 0.3f};
    const float sx = 0.25f, sz = 1.0f;
    GameObject& s1 = s.create("P1", &bay);
    s1.transform().local_position = {-sx, 0.5f, sz};
    trigger_box(s1, sensor_size);
    s1.add<P1>();
    GameObject& s2 = s.create("P2", &bay);
    s2.transform().local_position = {sx, 0.5f, sz};
    trigger_box(s2, sensor_size);
    s2.add<P2>();
    GameObject& s3 = s.create("P3", &bay);
    s3.transform().local_position = {-sx, 0.5f, -sz};
    trigger_box(s3, sensor_size);
    s3.add<P3>();
    GameObject& s4 = s.create("P4", &bay);
    s4.transform().local_position = {sx, 0.5f, -sz};
    trigger_box(s4, sensor_size);
    s4.add<P4>();
    ParkingImage& indicator = s.create("ParkingImage", group).add<ParkingImage>();
    indicator.parking = hud.parking;
    indicator.printtex = hud.printtex;
    return &bay;
}

GameObject* goal_trigger(Scene& s, GameObject* group, const LevelData& d) {
    GameObject& goal = s.create("GoalTrigger", group);
    place(goal, d.goal_at);
    GameObject& glow =
        mesh_object(s, "GoalMarker", &goal, assets::box({d.bay_width, 2.0f, d.bay_length}), kGoal,
                    {0, 1.0f, 0});
    glow.get<MeshRenderer>()->material().transparent = true;
    glow.get<MeshRenderer>()->material().unlit = true;
    glow.get<MeshRenderer>()->casts_shadow = false;
    trigger_box(goal, {d.bay_width - 0.4f, 2.0f, d.bay_length - 0.6f}, {0, 1.0f, 0});
    goal.add<lvlComplete>();
    return &goal;
}

void thing(Scene& s, GameObject& group, const LevelThing& t, const LevelHud& hud, int index,
           std::map<int, Checkpoint*>& checkpoints) {
    const LevelObjectBuilder* kind = find_level_object_builder(t.component);
    if (!kind) return;  // the reader refuses such a file; nothing to build
    GameObject& o = s.create(t.component + std::to_string(index), &group);
    place(o, t.at);
    ObjectBuild b{s, group, o, t, hud, checkpoints};
    kind->build(b);
}

}  // namespace

BuiltLevel build_level(Scene& s, const LevelData& d, const LevelHud& hud) {
    BuiltLevel built;
    GameObject& group = s.create("Level" + std::to_string(d.number) + "Objectives");
    built.group = &group;
    GameObject& start =
        s.create(d.number == 12 ? "Level1S2tartingPoint"
                                : "Level" + std::to_string(d.number) + "StartingPoint");
    place(start, d.start);
    built.start = &start;
    // An arrow painted on the way out of the start shows which way the level begins.
    const float yaw = glm::radians(d.start.yaw);
    const glm::vec3 ahead = glm::vec3(d.start.x, d.start.y, d.start.z) +
                            kStartArrowAhead * glm::vec3(-std::sin(yaw), 0, -std::cos(yaw));
    paint_arrow(s, group, ahead, d.start.yaw);
    built.goal = d.goal == LevelData::Goal::Bay ? parking_bay(s, &group, d, hud)
                                                : goal_trigger(s, &group, d);
    for (std::size_t k = 0; k < d.obstacles.size(); ++k)
        obstacle(s, &group, d.obstacles[k], int(k));
    parked_bays(s, &group, d);
    std::map<int, Checkpoint*> checkpoints;
    for (std::size_t k = 0; k < d.things.size(); ++k)
        thing(s, group, d.things[k], hud, int(k), checkpoints);
    if (!checkpoints.empty()) {
        CheckpointController& cc =
            s.create("CheckpointController", &group).add<CheckpointController>();
        for (auto& [order, cp] : checkpoints) cc.CheckpointsList.push_back(cp);
        // Five arrows hover over the lot and point at the checkpoint to reach.
        for (int k = 0; k < 5; ++k) {
            GameObject& arrow = s.create("CheckpointArrow", &group);
            arrow.transform().local_position = {d.start.x + (k - 2) * 3.0f, 3.2f, d.start.z - 4.0f};
            mesh_object(s, "Shaft", &arrow, assets::box({0.15f, 0.15f, 1.1f}),
                        {0.98f, 0.75f, 0.15f, 1}, {0, 0, 0});
            mesh_object(s, "Head", &arrow, assets::box({0.45f, 0.15f, 0.35f}),
                        {0.98f, 0.75f, 0.15f, 1}, {0, 0, -0.6f});
            cc.Arrow.push_back(&arrow.add<LookAtTargetController>());
        }
    }
    group.set_active(false);
    return built;
}

}  // namespace qv
