#include "driving/CarLamps.h"

#include "platform/car/CarController.h"
#include "platform/render/MeshRenderer.h"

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

}  // namespace

CarLampState car_lamp_state(const DriveInput& in, float speed_kmh, bool night) {
    CarLampState s;
    s.head = s.tail = night;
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
}

}  // namespace qv
