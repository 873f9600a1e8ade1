#include "scenes/LevelBuilder.h"

#include <algorithm>
#include <map>

#include "level/LevelFile.h"
#include "level_objects/ArrowRotator.h"
#include "level_objects/AtrbiWalk.h"
#include "level_objects/Barrier.h"
#include "level_objects/BarrierTrigger.h"
#include "level_objects/CameraChangeCheck.h"
#include "level_objects/CarStopper.h"
#include "level_objects/CarStopper1.h"
#include "level_objects/Checkpoint.h"
#include "level_objects/CheckpointController.h"
#include "level_objects/FinishLine.h"
#include "level_objects/LevelFailed.h"
#include "level_objects/Lighning.h"
#include "level_objects/LookAtTargetController.h"
#include "level_objects/ParkLight.h"
#include "level_objects/ParkingImage.h"
#include "level_objects/ParkingSensors.h"
#include "level_objects/PlaneMaterialChanger.h"
#include "level_objects/Reversetext.h"
#include "level_objects/Sensor.h"
#include "level_objects/TicketWalking.h"
#include "level_objects/WalkingStop.h"
#include "level_objects/lvlComplete.h"
#include "level_objects/rotaionimage.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"
#include "scenes/SceneAssets.h"
#include "scenes/UiKit.h"

namespace qv {

namespace {

const glm::vec4 kLine{0.95f, 0.95f, 0.92f, 1};
const glm::vec4 kCone{0.98f, 0.45f, 0.08f, 1};
const glm::vec4 kConcrete{0.62f, 0.62f, 0.6f, 1};
const glm::vec4 kKerb{0.85f, 0.82f, 0.74f, 1};
const glm::vec4 kGoal{0.2f, 0.85f, 0.35f, 0.35f};

void place(GameObject& o, const Placement& p, float y = 0.0f) {
    o.transform().local_position = {p.x, y, p.z};
    o.transform().set_local_euler_angles({0, p.yaw, 0});
}

Collider& trigger_box(GameObject& o, glm::vec3 size, glm::vec3 center = {0, 0, 0}) {
    Collider& c = o.add<Collider>();
    c.is_trigger = true;
    c.size = size;
    c.center = center;
    return c;
}

Collider& solid_box(GameObject& o, glm::vec3 size, glm::vec3 center) {
    Collider& c = o.add<Collider>();
    c.size = size;
    c.center = center;
    return c;
}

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
            }
            return;
        }
        case LevelObstacle::Kind::Wall: {
            const float len = ob.length > 0 ? ob.length : 6.0f;
            size = {0.3f, 1.2f, len};
            add_mesh(o, assets::box(size), kConcrete, assets::concrete(), {1, len / 2});
            o.get<MeshRenderer>()->casts_shadow = true;
            break;
        }
        case LevelObstacle::Kind::Pillar:
            size = {0.6f, 3.0f, 0.6f};
            add_mesh(o, assets::box(size), kConcrete, assets::concrete());
            break;
        case LevelObstacle::Kind::ParkedCar: {
            CarModel m = build_car_model(s, o, ob.car);
            size = m.size;
            break;
        }
        case LevelObstacle::Kind::Kerb: {
            const float len = ob.length > 0 ? ob.length : 4.0f;
            size = {0.3f, 0.25f, len};
            add_mesh(o, assets::box(size), kKerb);
            break;
        }
    }
    // Mesh boxes are centred; the cone and the car model stand on the ground already.
    const bool centred = ob.kind == LevelObstacle::Kind::Wall ||
                         ob.kind == LevelObstacle::Kind::Pillar ||
                         ob.kind == LevelObstacle::Kind::Kerb;
    if (centred) o.transform().local_position.y = size.y * 0.5f;
    const glm::vec3 center = centred ? glm::vec3(0) : glm::vec3(0, size.y * 0.5f, 0);
    solid_box(o, size, center);
    if (ob.counts_hits) {
        GameObject& hit = s.create("HitVolume", &o);
        trigger_box(hit, size + glm::vec3(2 * kHitMargin), center).debug_colour = kHitColour;
        hit.add<LevelFailed>();
    }
}

GameObject* parking_bay(Scene& s, GameObject* group, const LevelData& d, const LevelHud& hud) {
    GameObject& bay = s.create("ParkingBay", group);
    place(bay, d.goal_at, 0.0f);
    const float w = d.bay_width, l = d.bay_length, t = 0.12f;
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

// A walking pedestrian: a simple figure with a body the trigger volumes can see.
GameObject& pedestrian(Scene& s, GameObject* group, const Placement& at) {
    GameObject& p = s.create("Pedestrian", group);
    place(p, at);
    p.tag = "ArbiWalkingStop";
    mesh_object(s, "Legs", &p, assets::box({0.36f, 0.8f, 0.24f}), {0.15f, 0.2f, 0.35f, 1},
                {0, 0.4f, 0});
    mesh_object(s, "Coat", &p, assets::box({0.5f, 0.65f, 0.3f}), {0.85f, 0.3f, 0.25f, 1},
                {0, 1.12f, 0});
    mesh_object(s, "Head", &p, assets::box({0.26f, 0.26f, 0.26f}), {0.93f, 0.78f, 0.62f, 1},
                {0, 1.6f, 0});
    Collider& c = p.add<Collider>();
    c.body = BodyType::kinematic;
    c.size = {0.5f, 1.7f, 0.4f};
    c.center = {0, 0.85f, 0};
    return p;
}

void thing(Scene& s, GameObject* group, const LevelThing& t, const LevelHud& hud, int index,
           std::map<int, Checkpoint*>& checkpoints) {
    GameObject& o = s.create(t.component + std::to_string(index), group);
    place(o, t.at);
    const glm::vec3 volume{t.width, 2.0f, t.length};
    const glm::vec3 up{0, 1.0f, 0};
    if (t.component == "CameraChangeCheck") {
        trigger_box(o, volume, up);
        o.add<CameraChangeCheck>();
    } else if (t.component == "Reversetext") {
        trigger_box(o, volume, up);
        Text& hint = ui_kit::text(s, "Reverse", hud.hud,
                                  ui_kit::at({0.5f, 0}, {0, 150}, {800, 50}, {0.5f, 0}), t.text, 30,
                                  ui_kit::kAccent, TextAlignment::Centre, true);
        hint.object().set_active(false);
        o.add<Reversetext>().Reverse = &hint;
    } else if (t.component == "CarStopper" || t.component == "CarStopper1") {
        trigger_box(o, volume, up);
        mesh_object(s, "StopLine", &o, assets::box({t.width, 0.02f, 0.3f}), {0.9f, 0.15f, 0.12f, 1},
                    {0, 0.012f, 0});
        if (t.component == "CarStopper") {
            o.add<CarStopper>();
        } else {
            o.add<CarStopper1>();
        }
    } else if (t.component == "BarrierTrigger") {
        trigger_box(o, volume, up);
        mesh_object(s, "GatePost", &o, assets::box({0.3f, 1.1f, 0.3f}), kConcrete,
                    {-t.width / 2 - 0.2f, 0.55f, 0});
        GameObject& pivot = s.create("BarrierArm", &o);
        pivot.transform().local_position = {-t.width / 2 - 0.2f, 1.0f, 0};
        mesh_object(s, "Arm", &pivot, assets::box({t.width, 0.12f, 0.12f}), {0.95f, 0.2f, 0.15f, 1},
                    {t.width / 2, 0, 0});
        Animator& a = o.add<Animator>();
        a.add_clip(AnimClip{"open", {rotation_track(pivot, {{0, {0, 0, 0}}, {1.2f, {0, 0, 80}}})}});
        a.on_trigger("Barrier", "open");
        o.add<BarrierTrigger>();
    } else if (t.component == "AtrbiWalk" || t.component == "TicketWalking") {
        trigger_box(o, volume, up);
        GameObject& walker = pedestrian(s, group, t.at);
        const float yaw = glm::degrees(std::atan2(-(t.to.x - t.at.x), -(t.to.z - t.at.z)));
        walker.transform().set_local_euler_angles({0, yaw, 0});
        const float len = glm::length(glm::vec2(t.to.x - t.at.x, t.to.z - t.at.z));
        const float secs = std::max(1.0f, len / 1.3f);  // a walking pace
        Animator& a = o.add<Animator>();
        AnimClip walk{
            "walk",
            {position_track(walker, {{0, {t.at.x, 0, t.at.z}}, {secs, {t.to.x, 0, t.to.z}}})}};
        a.add_clip(walk);
        if (t.component == "AtrbiWalk") {
            a.while_flag("ArbiWalk", "walk");
            o.add<AtrbiWalk>();
            // Where the walk ends, the pedestrian stops and turns to the lane.
            GameObject& stop = s.create("WalkingStop", group);
            stop.transform().local_position = {t.to.x, 0, t.to.z};
            trigger_box(stop, {1.2f, 2.0f, 1.2f}, up);
            Animator& wa = walker.add<Animator>();
            wa.add_clip(AnimClip{
                "turn", {rotation_track(walker, {{0, {0, yaw, 0}}, {0.6f, {0, yaw + 90, 0}}})}});
            wa.while_flag("Walikingarbi", "turn");
            stop.add<WalkingStop>().anim = &wa;
        } else {
            a.on_trigger("TicketWalk", "walk");
            TicketWalking& tw = o.add<TicketWalking>();
            tw.ParkingWalk = &walker;
            tw.GoText = hud.go_text;
        }
    } else if (t.component == "Lighning") {
        trigger_box(o, volume, up);
        GameObject& lights = s.create("lights", &o);
        for (int k = -1; k <= 1; k += 2) {
            GameObject& lamp = s.create("Lamp", &lights);
            lamp.transform().local_position = {k * t.width * 0.5f, 3.0f, 0};
            Light& l = lamp.add<Light>();
            l.colour = {1.0f, 0.85f, 0.55f};
            l.range = 10.0f;
            mesh_object(s, "Bulb", &lamp, assets::box({0.3f, 0.15f, 0.3f}), {1, 0.95f, 0.7f, 1},
                        {0, 0, 0})
                .get<MeshRenderer>()
                ->material()
                .unlit = true;
        }
        lights.set_active(false);
        o.add<Lighning>().lights = &lights;
    } else if (t.component == "ParkLight") {
        trigger_box(o, volume, up);
        GameObject& lamp = s.create("ParkingLight", &o);
        lamp.transform().local_position = {0, 3.5f, 0};
        Light& l = lamp.add<Light>();
        l.colour = {0.6f, 1.0f, 0.7f};
        l.set_enabled(false);
        o.add<ParkLight>().ParkingLight = &l;
    } else if (t.component == "Sensor") {
        trigger_box(o, volume, up);
        AudioSource& a = o.add<AudioSource>();
        if (AudioSystem* audio = AudioSystem::current()) a.set_clip(audio->engine_hum());
        a.set_loop(true);
        o.add<Sensor>();
    } else if (t.component == "FinishLine") {
        trigger_box(o, volume, up);
        FinishLine& f = o.add<FinishLine>();
        for (int k = 0; k < 8; ++k) {
            const bool after = k >= 4;
            const float x = (k % 4 < 2 ? -1.0f : 1.0f) * (t.width / 2 + 0.3f);
            const float z = (k % 2 == 0 ? -0.3f : 0.3f);
            GameObject& post = mesh_object(
                s, "finishline", &o, assets::box({0.25f, 1.4f, 0.25f}),
                after ? glm::vec4(0.2f, 0.85f, 0.3f, 1) : glm::vec4(0.9f, 0.2f, 0.15f, 1),
                {x, 0.7f, z});
            post.set_active(!after);
            f.finishline.push_back(&post);
        }
    } else if (t.component == "Checkpoint") {
        trigger_box(o, volume, up);
        GameObject& ring =
            mesh_object(s, "CheckpointRing", &o, assets::box({t.width, 0.1f, t.length}),
                        {0.98f, 0.75f, 0.15f, 0.45f}, {0, 0.06f, 0});
        ring.get<MeshRenderer>()->material().transparent = true;
        ring.get<MeshRenderer>()->material().unlit = true;
        checkpoints[t.order] = &o.add<Checkpoint>();
    }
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
    built.goal = d.goal == LevelData::Goal::Bay ? parking_bay(s, &group, d, hud)
                                                : goal_trigger(s, &group, d);
    for (std::size_t k = 0; k < d.obstacles.size(); ++k)
        obstacle(s, &group, d.obstacles[k], int(k));
    std::map<int, Checkpoint*> checkpoints;
    for (std::size_t k = 0; k < d.things.size(); ++k)
        thing(s, &group, d.things[k], hud, int(k), checkpoints);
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
