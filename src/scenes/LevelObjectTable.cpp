/*
 * Builds the interactive objects a level file places, such as gates, pedestrians, lamps,
 * checkpoints and reveal marks. The level builder looks a component name up with
 * find_level_object_builder, creates and places the object, then calls the entry's build function
 * with an ObjectBuild that carries the scene, the level group, the object, its record, the HUD and
 * the shared checkpoint map. Every builder gives the object a trigger volume and a component, and
 * hands that component pointers to the parts it will switch. Parts under b.object move with it;
 * parts under b.group are placed in level coordinates.
 */
#include "scenes/LevelObjectTable.h"

#include <algorithm>
#include <cmath>

#include "level/LevelFile.h"
#include "level_objects/ArrowRotator.h"
#include "level_objects/AtrbiWalk.h"
#include "level_objects/Barrier.h"
#include "level_objects/BarrierTrigger.h"
#include "level_objects/CameraChangeCheck.h"
#include "level_objects/CarStopper.h"
#include "level_objects/CarStopper1.h"
#include "level_objects/Checkpoint.h"
#include "level_objects/FinishLine.h"
#include "level_objects/Lighning.h"
#include "level_objects/ParkLight.h"
#include "level_objects/RevealTriggers.h"
#include "level_objects/Reversetext.h"
#include "level_objects/Sensor.h"
#include "level_objects/TicketWalking.h"
#include "level_objects/WalkingStop.h"
#include "platform/anim/Animator.h"
#include "platform/app/SceneEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelPieces.h"
#include "scenes/SceneAssets.h"
#include "scenes/UiKit.h"

namespace qv {

namespace {

// File-local, so it does not clash with the differently toned constant of the same name in
// LevelBuilder.cpp.
const glm::vec4 kConcrete{0.62f, 0.62f, 0.6f, 1};
const glm::vec4 kBoom{0.95f, 0.2f, 0.15f, 1};
const glm::vec4 kToken{0.3f, 0.75f, 0.98f, 1};
const glm::vec3 kUp{0, 1.0f, 0};  // volumes stand on the floor: their centre 1 m up

// Only width and length come from the level file; the height is fixed at 2 m, which kUp relies on
// to put the bottom of the box on the floor. A thing of width 4 and length 6 gets a box of 4 x 2 x
// 6 reaching from 0 to 2 m up.
glm::vec3 volume(const ObjectBuild& b) {
    return {b.thing.width, 2.0f, b.thing.length};
}

void trigger(ObjectBuild& b) {
    trigger_box(b.object, volume(b), kUp);
}

void camera_change_check(ObjectBuild& b) {
    trigger(b);
    b.object.add<CameraChangeCheck>();
}

// The hint hangs in the level's hint layer, which the driving scene keeps under its panels.
void reverse_text(ObjectBuild& b) {
    trigger(b);
    const glm::vec2 anchor{b.thing.number("screen_x"), b.thing.number("screen_y")};
    Text& hint = ui_kit::text(b.scene, "Reverse", b.hud.hints,
                              ui_kit::at(anchor, {0, 0}, {1000, 50}, anchor), b.thing.text("text"),
                              30, ui_kit::kAccent, TextAlignment::Centre, true);
    hint.backing = ui_kit::kHintBacking;
    // The hint is parented to the HUD layer and not to the level group, so build_level switching
    // the group off does not hide it. It has to start inactive on its own.
    hint.object().set_active(false);
    b.object.add<Reversetext>().Reverse = &hint;
}

// Shared by both car stoppers. The line is 0.02 m thick with its middle at 0.012 m, so its
// underside clears the floor by 2 mm and the two surfaces do not flicker through each other.
void stop_line(ObjectBuild& b) {
    trigger(b);
    mesh_object(b.scene, "StopLine", &b.object, assets::box({b.thing.width, 0.02f, 0.3f}),
                {0.9f, 0.15f, 0.12f, 1}, {0, 0.012f, 0});
}

void car_stopper(ObjectBuild& b) {
    stop_line(b);
    b.object.add<CarStopper>();
}

void car_stopper1(ObjectBuild& b) {
    stop_line(b);
    b.object.add<CarStopper1>();
}

// A boom on a post at the left of the lane, lifted by its animation as the car comes up.
void barrier_trigger(ObjectBuild& b) {
    trigger(b);
    const float w = b.thing.width;
    mesh_object(b.scene, "GatePost", &b.object, assets::box({0.3f, 1.1f, 0.3f}), kConcrete,
                {-w / 2 - 0.2f, 0.55f, 0});
    // The pivot sits at the post and the arm is shifted by half its length, so the arm's left end
    // is the centre of rotation. With a width of 4 the pivot is at x = -2.2 and the closed arm
    // reaches from -2.2 to 1.8. Rotating the arm mesh itself would spin it about its middle.
    GameObject& pivot = b.scene.create("BarrierArm", &b.object);
    pivot.transform().local_position = {-w / 2 - 0.2f, 1.0f, 0};
    mesh_object(b.scene, "Arm", &pivot, assets::box({w, 0.12f, 0.12f}), kBoom, {w / 2, 0, 0});
    Animator& a = b.object.add<Animator>();
    // The arm points along +X from the pivot, so a positive turn about Z lifts its free end: 80
    // degrees in 1.2 seconds. The track drives the pivot, while the Animator lives on the trigger
    // object.
    a.add_clip(AnimClip{"open", {rotation_track(pivot, {{0, {0, 0, 0}}, {1.2f, {0, 0, 80}}})}});
    a.on_trigger("Barrier", "open");
    b.object.add<BarrierTrigger>();
}

// A gate whose closed boom (solid: a car that got to it would stop) is taken away when anything
// comes into the volume in front of it, and the raised boom shown instead.
void barrier(ObjectBuild& b) {
    trigger(b);
    const float w = b.thing.width;
    // An object faces -Z at yaw 0, so a car driving along the heading crosses the volume before it
    // reaches the boom. A length of 6 puts the boom 3 m beyond the centre.
    const float gate_z = -b.thing.length / 2;  // the boom stands at the far end of the volume
    mesh_object(b.scene, "GatePost", &b.object, assets::box({0.3f, 1.1f, 0.3f}), kConcrete,
                {-w / 2 - 0.2f, 0.55f, gate_z});
    GameObject& closed = mesh_object(b.scene, "barrier1", &b.object, assets::box({w, 0.12f, 0.12f}),
                                     kBoom, {0, 1.0f, gate_z});
    // The collider matches the drawn boom and sits on the same object, so taking barrier1 away
    // removes the picture and the obstruction together.
    closed.add<Collider>().size = {w, 0.12f, 0.12f};
    // The raised boom is the same bar stood on end at the post. Its centre is half its length
    // above 1 m, so with a width of 4 it spans heights 1 to 5. It gets no collider.
    GameObject& open = mesh_object(b.scene, "barrier2", &b.object, assets::box({0.12f, w, 0.12f}),
                                   kBoom, {-w / 2 - 0.2f, 1.0f + w / 2, gate_z});
    open.set_active(false);
    Barrier& gate = b.object.add<Barrier>();
    gate.barrier1 = &closed;
    gate.barrier2 = &open;
}

// A walking pedestrian: a simple figure with a body the trigger volumes can see.
GameObject& pedestrian(ObjectBuild& b) {
    Scene& s = b.scene;
    // Parented to the level group, not the trigger object: the walk's keys are in level
    // coordinates, and under the trigger its own position and yaw would be applied on top of them.
    GameObject& p = s.create("Pedestrian", &b.group);
    place(p, b.thing.at);
    p.tag = "ArbiWalkingStop";
    mesh_object(s, "Legs", &p, assets::box({0.36f, 0.8f, 0.24f}), {0.15f, 0.2f, 0.35f, 1},
                {0, 0.4f, 0});
    mesh_object(s, "Coat", &p, assets::box({0.5f, 0.65f, 0.3f}), {0.85f, 0.3f, 0.25f, 1},
                {0, 1.12f, 0});
    mesh_object(s, "Head", &p, assets::box({0.26f, 0.26f, 0.26f}), {0.93f, 0.78f, 0.62f, 1},
                {0, 1.6f, 0});
    Collider& c = p.add<Collider>();
    // Kinematic because the animation track sets the position; the solver must not push the figure
    // or let it fall.
    c.body = BodyType::kinematic;
    c.size = {0.5f, 1.7f, 0.4f};
    c.center = {0, 0.85f, 0};
    return p;
}

// The pedestrian's walk from the object's place to (to_x, to_z) at a walking pace.
Animator& walk(ObjectBuild& b, GameObject& walker, float& yaw) {
    const LevelThing& t = b.thing;
    const float tx = t.number("to_x"), tz = t.number("to_z");
    // Both differences are negated because a figure at yaw 0 faces -Z. A walk straight towards +X
    // gives -90 degrees. The angle goes back to the caller through the reference, so a later turn
    // can start from it.
    yaw = glm::degrees(std::atan2(-(tx - t.at.x), -(tz - t.at.z)));
    walker.transform().set_local_euler_angles({0, yaw, 0});
    const float len = glm::length(glm::vec2(tx - t.at.x, tz - t.at.z));
    // At 1.3 m/s a walk of 13 m takes 10 seconds. Anything under 1.3 m is held to one second, so a
    // destination equal to the start still gives a clip with a real duration.
    const float secs = std::max(1.0f, len / 1.3f);
    Animator& a = b.object.add<Animator>();
    // Both keys use the start's height, so the walk is level whatever the floor does in between.
    a.add_clip(AnimClip{
        "walk",
        {position_track(walker, {{0, {t.at.x, t.at.y, t.at.z}}, {secs, {tx, t.at.y, tz}}})}});
    return a;
}

void atrbi_walk(ObjectBuild& b) {
    trigger(b);
    GameObject& walker = pedestrian(b);
    float yaw = 0;
    walk(b, walker, yaw).while_flag("ArbiWalk", "walk");
    b.object.add<AtrbiWalk>();
    // Where the walk ends, the pedestrian stops and turns to the lane.
    GameObject& stop = b.scene.create("WalkingStop", &b.group);
    // Must be the same point as the last key of the walk, in the same group coordinates, or the
    // pedestrian would end up outside the volume meant to notice the arrival.
    stop.transform().local_position = {b.thing.number("to_x"), b.thing.at.y,
                                       b.thing.number("to_z")};
    trigger_box(stop, {1.2f, 2.0f, 1.2f}, kUp);
    // A second Animator, on the walker itself. The one on the trigger object moves only the
    // position and this one only the rotation, so the two clips can overlap without fighting over
    // a value.
    Animator& wa = walker.add<Animator>();
    // The first key repeats the walking heading so the turn starts without a snap: a walker
    // heading -90 turns to 0 in 0.6 seconds.
    wa.add_clip(
        AnimClip{"turn", {rotation_track(walker, {{0, {0, yaw, 0}}, {0.6f, {0, yaw + 90, 0}}})}});
    wa.while_flag("Walikingarbi", "turn");
    stop.add<WalkingStop>().anim = &wa;
}

void ticket_walking(ObjectBuild& b) {
    trigger(b);
    GameObject& walker = pedestrian(b);
    float yaw = 0;
    walk(b, walker, yaw).on_trigger("TicketWalk", "walk");
    TicketWalking& tw = b.object.add<TicketWalking>();
    tw.ParkingWalk = &walker;
    tw.GoText = b.hud.go_text;
}

// Two lamps either side of the way, dark until the car comes.
void lighning(ObjectBuild& b) {
    trigger(b);
    // Both lamps hang under one parent, so a single switch on it turns the pair on or off, bulbs
    // included.
    GameObject& lights = b.scene.create("lights", &b.object);
    // k takes the values -1 and 1 only, which puts the lamps on the side edges of the volume: x =
    // -3 and 3 for a width of 6.
    for (int k = -1; k <= 1; k += 2) {
        GameObject& lamp = b.scene.create("Lamp", &lights);
        lamp.transform().local_position = {k * b.thing.width * 0.5f, 3.0f, 0};
        Light& l = lamp.add<Light>();
        l.colour = {1.0f, 0.85f, 0.55f};
        l.intensity = 1.8f;
        l.range = 12.0f;  // a pool some 8 m across at the foot of the lamp
        mesh_object(b.scene, "Bulb", &lamp, assets::box({0.3f, 0.15f, 0.3f}), {1, 0.95f, 0.7f, 1},
                    {0, 0, 0})
            .get<MeshRenderer>()
            ->material()
            .unlit = true;
    }
    lights.set_active(false);
    b.object.add<Lighning>().lights = &lights;
}

void park_light(ObjectBuild& b) {
    trigger(b);
    GameObject& lamp = b.scene.create("ParkingLight", &b.object);
    lamp.transform().local_position = {0, 3.5f, 0};
    Light& l = lamp.add<Light>();
    l.colour = {0.6f, 1.0f, 0.7f};
    // Here the Light component is disabled and the lamp object stays active, so ParkLight is given
    // the Light itself, where Lighning is given the parent object.
    l.set_enabled(false);
    b.object.add<ParkLight>().ParkingLight = &l;
}

void sensor(ObjectBuild& b) {
    trigger(b);
    AudioSource& a = b.object.add<AudioSource>();
    // Without an audio system the source simply keeps no clip; the rest of the sensor is still
    // built.
    if (AudioSystem* audio = system_of<AudioSystem>(b.object.scene())) a.set_clip(audio->engine_hum());
    a.set_loop(true);
    b.object.add<Sensor>();
}

void finish_line(ObjectBuild& b) {
    trigger(b);
    FinishLine& f = b.object.add<FinishLine>();
    // Two sets of four posts share the same four spots: 0 to 3 are red and shown, 4 to 7 green and
    // hidden. For a width of 6, post 5 is green at x = -3.3, z = 0.3, exactly where red post 1
    // stands. The order of the list is the only thing that tells the sets apart, so keep red
    // first.
    for (int k = 0; k < 8; ++k) {
        const bool after = k >= 4;
        const float x = (k % 4 < 2 ? -1.0f : 1.0f) * (b.thing.width / 2 + 0.3f);
        const float z = (k % 2 == 0 ? -0.3f : 0.3f);
        GameObject& post = mesh_object(
            b.scene, "finishline", &b.object, assets::box({0.25f, 1.4f, 0.25f}),
            after ? glm::vec4(0.2f, 0.85f, 0.3f, 1) : glm::vec4(0.9f, 0.2f, 0.15f, 1),
            {x, 0.7f, z});
        post.set_active(!after);
        f.finishline.push_back(&post);
    }
}

void checkpoint(ObjectBuild& b) {
    trigger(b);
    GameObject& ring =
        mesh_object(b.scene, "CheckpointRing", &b.object,
                    assets::box({b.thing.width, 0.1f, b.thing.length}),
                    {0.98f, 0.75f, 0.15f, 0.45f}, {0, 0.06f, 0});
    ring.get<MeshRenderer>()->material().transparent = true;
    ring.get<MeshRenderer>()->material().unlit = true;
    // The map sorts by order, so build_level hands the controller checkpoints placed as 3, 1, 2 in
    // the sequence 1, 2, 3. The number is cut to a whole one, and a repeated order replaces the
    // earlier entry, leaving that checkpoint out of the list.
    b.checkpoints[static_cast<int>(b.thing.number("order"))] = &b.object.add<Checkpoint>();
}

// What a reveal trigger shows: a way mark on the floor at (X_x, X_z) pointing along the
// trigger's heading, with a turning beacon over it; hidden until the car gets there.
GameObject* token(ObjectBuild& b, const char* name, const char* key) {
    // The key is the prefix of the record's fields: "a" reads a_x, a_y and a_z. They are level
    // coordinates, so the mark can lie far from its trigger.
    const std::string k(key);
    GameObject& mark = b.scene.create(name, &b.group);
    mark.transform().local_position = {b.thing.number(k + "_x"), b.thing.number(k + "_y"),
                                       b.thing.number(k + "_z")};
    mark.transform().set_local_euler_angles({0, b.thing.at.yaw, 0});
    // Two bars form a T with its crossbar leading: the stem spans z from -0.6 to 1.2 and the
    // crossbar from -1.05 to -0.55, overlapping a little so no gap shows.
    for (auto [size, at] : {std::pair{glm::vec3(0.5f, 0.02f, 1.8f), glm::vec3(0, 0.015f, 0.3f)},
                            std::pair{glm::vec3(1.6f, 0.02f, 0.5f), glm::vec3(0, 0.015f, -0.8f)}}) {
        MeshRenderer& r =
            *mesh_object(b.scene, "WayMark", &mark, assets::box(size), kToken, at)
                 .get<MeshRenderer>();
        r.material().unlit = true;
        r.casts_shadow = false;
    }
    // Low, so that it never stands between the chase camera and the car.
    GameObject& beacon = mesh_object(b.scene, "TokenBeacon", &mark, assets::box({0.3f, 0.3f, 0.3f}),
                                     kToken, {0, 0.5f, 0});
    beacon.transform().set_local_euler_angles({45, 0, 45});
    beacon.get<MeshRenderer>()->material().unlit = true;
    beacon.get<MeshRenderer>()->casts_shadow = false;
    beacon.add<ArrowRotator>();
    mark.set_active(false);
    return &mark;
}

// Returns the new component so the caller can fill in its mark pointers, whose names differ from
// type to type.
template <class T>
T& reveal(ObjectBuild& b) {
    trigger(b);
    return b.object.add<T>();
}

// The floor reveals that show two marks all name them Token1floor and Token2floor.
template <class T>
void two_floor_marks(ObjectBuild& b) {
    // T must have members called Token1floor and Token2floor, or the template does not compile.
    // Components with one mark or other member names get their own lambda in the table.
    T& r = reveal<T>(b);
    r.Token1floor = token(b, "Token1floor", "a");
    r.Token2floor = token(b, "Token2floor", "b");
}

}  // namespace

const std::vector<LevelObjectBuilder>& level_object_builders() {
    // Filled once, on the first call, and unchanged after that, so the pointers
    // find_level_object_builder returns into it stay valid. The names are matched against the
    // level file as text, so their spelling must stay as it is.
    static const std::vector<LevelObjectBuilder> builders = {
        {"CameraChangeCheck", camera_change_check},
        {"Reversetext", reverse_text},
        {"CarStopper", car_stopper},
        {"CarStopper1", car_stopper1},
        {"BarrierTrigger", barrier_trigger},
        {"Barrier", barrier},
        {"AtrbiWalk", atrbi_walk},
        {"TicketWalking", ticket_walking},
        {"Lighning", lighning},
        {"ParkLight", park_light},
        {"Sensor", sensor},
        {"FinishLine", finish_line},
        {"Checkpoint", checkpoint},
        {"FirstFloor",
         [](ObjectBuild& b) { reveal<FirstFloor>(b).Token1flor = token(b, "Token1flor", "a"); }},
        {"Token1flor", two_floor_marks<Token1flor>},
        {"Token3flor", two_floor_marks<Token3flor>},
        {"Token9flor", two_floor_marks<Token9flor>},
        {"Token11flor", two_floor_marks<Token11flor>},
        {"Token13flor",
         [](ObjectBuild& b) { reveal<Token13flor>(b).Token1floor = token(b, "Token1floor", "a"); }},
        {"Token15flor", two_floor_marks<Token15flor>},
        {"Level6Parking",
         [](ObjectBuild& b) {
             Level6Parking& r = reveal<Level6Parking>(b);
             r.Token6floor = token(b, "Token6floor", "a");
             r.Token61floor = token(b, "Token61floor", "b");
         }},
        {"ParkingToken",
         [](ObjectBuild& b) {
             ParkingToken& r = reveal<ParkingToken>(b);
             r.Token1 = token(b, "Token1", "a");
             r.Token2 = token(b, "Token2", "b");
         }},
    };
    return builders;
}

// An exact, case-sensitive match, searched from the top. An unknown name gives null, which the
// level builder checks before it creates an object.
const LevelObjectBuilder* find_level_object_builder(std::string_view component) {
    for (const LevelObjectBuilder& b : level_object_builders()) {
        if (component == b.component) return &b;
    }
    return nullptr;
}

}  // namespace qv
