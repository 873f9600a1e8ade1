/*
 * Turns the driver's input and the car's speed into lamp states on every update, then writes them
 * to the lens materials and switches the spot lights. car_lamp_state and car_lamp_colour depend on
 * their arguments alone; update joins them to the scene. The beams come from add_beams: until it
 * has run, their pointers are null and only the lenses change.
 */
#include "driving/CarLamps.h"

#include <algorithm>

#include "platform/car/CarController.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace qv {

namespace {

constexpr float kPressed = 0.05f;  // a pedal held at least this far counts
constexpr float kRolling = 1.0f;   // km/h: below this the car counts as standing

void show(MeshRenderer* lens, glm::vec4 colour, bool shining) {
    if (!lens) return;
    SceneMaterial& m = lens->material();
    m.colour = colour;
    m.unlit = shining;
}

// Calls set_enabled only on a change, so a steady lamp costs one comparison a frame.
void shine(Light* beam, bool on) {
    if (beam && beam->enabled() != on) beam->set_enabled(on);
}

// A beam from `at` (metres, in the car's frame) pitched down `down_degrees` from the car's
// forward (or its back, turned round).
Light& beam(Scene& scene, GameObject& car, const char* name, glm::vec3 at, float down_degrees,
            bool backwards) {
    GameObject& o = scene.create(name, &car);
    o.transform().local_position = at;
    o.transform().set_local_euler_angles({-down_degrees, backwards ? 180.0f : 0.0f, 0});
    Light& l = o.add<Light>();
    l.kind = Light::Kind::Spot;
    l.set_enabled(false);
    return l;
}

}  // namespace

CarLampState car_lamp_state(const DriveInput& in, float speed_kmh, bool night) {
    CarLampState s;
    s.head = s.tail = night;
    // Speed is signed, negative when rolling back. At 20 km/h a throttle of -0.5 opposes the
    // motion and counts as braking; at 0.5 km/h the same pedal is setting off backwards and lights
    // the reversing lamps instead.
    const bool against = (speed_kmh > kRolling && in.throttle < -kPressed) ||
                         (speed_kmh < -kRolling && in.throttle > kPressed);
    s.brake = in.brake > kPressed || in.handbrake || against;
    s.reverse = speed_kmh < -kRolling || (in.throttle < -kPressed && speed_kmh < kRolling);
    return s;
}

glm::vec4 car_lamp_colour(CarLamp lamp, bool shining, bool braking) {
    switch (lamp) {
        case CarLamp::head:
            return shining ? glm::vec4(1.0f, 0.97f, 0.86f, 1) : glm::vec4(0.86f, 0.88f, 0.9f, 1);
        case CarLamp::tail:
            // Tested before `shining`, so the brake red wins over the night glow on the lens they
            // share.
            if (braking) return {1.0f, 0.12f, 0.08f, 1};
            return shining ? glm::vec4(0.7f, 0.06f, 0.05f, 1) : glm::vec4(0.55f, 0.05f, 0.05f, 1);
        case CarLamp::reverse:
            return shining ? glm::vec4(1.0f) : glm::vec4(0.8f, 0.8f, 0.82f, 1);
    }
    return glm::vec4(1.0f);
}

void CarLamps::update() {
    if (!car) return;
    const CarLampState s = car_lamp_state(car->current_input(), car->speed_kmh(), night);
    show(head, car_lamp_colour(CarLamp::head, s.head), s.head);
    show(tail, car_lamp_colour(CarLamp::tail, s.tail || s.brake, s.brake), s.tail || s.brake);
    show(reverse, car_lamp_colour(CarLamp::reverse, s.reverse), s.reverse);
    // By day a beam lights nothing anyone sees: it stays off and costs no shading.
    for (Light* b : head_beams) shine(b, s.head);
    // The reversing lens shines by day too; only its beam waits for night.
    shine(reverse_beam, s.reverse && night);
}

// Call it once per car: a second call makes new lights and update no longer switches the first
// ones.
void CarLamps::add_beams(Scene& scene, GameObject& owner, glm::vec3 size) {
    // Lamps sit at 45% of the car's height but no lower than 0.55 m: a car 1.5 m tall gets 0.675
    // m, one 1 m tall gets 0.55 m.
    const float front = -size.z * 0.5f, lamp_y = std::max(0.55f, size.y * 0.45f);
    for (int side = 0; side < 2; ++side) {
        const float x = (side == 0 ? -0.33f : 0.33f) * size.x;
        // Dipped beams: their middle meets the road some 9 m ahead.
        Light& l = beam(scene, owner, side == 0 ? "HeadBeamLeft" : "HeadBeamRight",
                        {x, lamp_y, front - 0.05f}, 4.0f, false);
        l.colour = {1.0f, 0.93f, 0.78f};
        l.intensity = 1.9f;
        l.range = 30.0f;
        l.inner_degrees = 16.0f;
        l.outer_degrees = 34.0f;
        head_beams[side] = &l;
    }
    Light& r = beam(scene, owner, "ReverseBeam", {0, lamp_y, size.z * 0.5f + 0.05f}, 8.0f, true);
    r.colour = {0.92f, 0.95f, 1.0f};
    r.intensity = 1.4f;
    r.range = 14.0f;
    r.inner_degrees = 25.0f;
    r.outer_degrees = 55.0f;
    reverse_beam = &r;
}

}  // namespace qv
