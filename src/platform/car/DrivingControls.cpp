#include "platform/car/DrivingControls.h"

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/car/CarController.h"
#include "platform/car/SteeringWheel.h"
#include "platform/car/TiltIndicator.h"
#include "platform/car/VehicleInputSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"

namespace qv {

namespace {

constexpr float kRim = 3.0f, kHeldRim = 7.0f;  // reference points

bool touched(const InputState& in, const UiElement* e) {
    if (!e || !e->active_and_enabled()) return false;
    const UiBox b = e->box();
    for (const auto& t : in.touches) {
        if (t.active && b.contains(t.position)) return true;
    }
    return false;
}

// Whether a finger holds the control, shown by its rim.
bool held(const InputState& in, UiElement* e) {
    const bool on = touched(in, e);
    if (auto* p = dynamic_cast<Panel*>(e)) p->border_width = on ? kHeldRim : kRim;
    return on;
}

}  // namespace

void DrivingControls::update() {
    const InputState& in = engine().input();
    const bool tilt = VehicleInputSettings::tilt;
    const bool use_wheel = VehicleInputSettings::wheel && !tilt;
    set_active(touch_steering, !tilt && !use_wheel);
    set_active(wheel_steering, use_wheel);
    set_active(tilt_steering, tilt);
    if (mode_text) mode_text->text = tilt ? "Tilt" : use_wheel ? "Wheel" : "Buttons";

    DriveInput d;
    float buttons = 0.0f;  // the < > buttons held: the car's ramp doses them
    d.throttle = (held(in, gas) ? 1.0f : 0.0f) - (held(in, reverse) ? 1.0f : 0.0f);
    d.brake = held(in, brake) ? 1.0f : 0.0f;
    if (tilt) {
        // No accelerometer on a desktop: the pointer's sideways distance from the middle tilts.
        const float offset = (in.pointer.x - 640.0f) / 400.0f;
        d.steer = std::clamp(offset * VehicleInputSettings::tilt_sensitivity *
                                 VehicleInputSettings::steering_sensitivity,
                             -1.0f, 1.0f);
        if (tilt_indicator) tilt_indicator->steer = d.steer;
    } else if (use_wheel && wheel) {
        const UiBox b = wheel->box();
        const glm::vec2 centre{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
        float angle = 0.0f;  // let go, the wheel comes back to straight ahead
        for (const auto& t : in.touches) {
            if (!t.active || glm::length(t.position - centre) > b.w) continue;
            angle = std::atan2(t.position.x - centre.x, centre.y - t.position.y);
            // A quarter turn either way is full lock, less with a higher sensitivity.
            const float lock = 1.5708f / std::max(0.1f, VehicleInputSettings::steering_sensitivity);
            angle = std::clamp(angle, -lock, lock);
            d.steer = std::clamp(angle / lock, -1.0f, 1.0f);
        }
        if (auto* w = dynamic_cast<SteeringWheel*>(wheel)) w->angle = angle;
    } else {
        buttons = (held(in, right) ? 1.0f : 0.0f) - (held(in, left) ? 1.0f : 0.0f);
    }
    CarController::touch_input = d;
    CarController::touch_steer_held = buttons;
    CarController::touch_frame = clock().frame_count();
}

void DrivingControls::on_destroy() {
    CarController::touch_input = DriveInput{};
    CarController::touch_steer_held = 0.0f;
}

}  // namespace qv
