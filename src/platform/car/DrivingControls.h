#pragma once

#include "platform/scene/Component.h"

namespace qv {

class UiElement;
class GameObject;
class Text;
class SteeringWheel;
class TiltIndicator;

// The on-screen driving controls, on the CarControllPanel object. With both steering switches
// off, touch buttons steer left and right; with the wheel switch on, a steering wheel is dragged
// round; with the tilt switch on, tilting steers (on a desktop: the pointer's distance from the
// middle of the screen, times the tilt sensitivity). Gas and brake pedals are always there. Any
// number of fingers can hold the controls at once; what they hold becomes the car's touch input.
// A held pedal or button shows a thicker rim; the wheel turns with the thumb and the tilt
// indicator shows how far the tilt steers.
class DrivingControls : public Component {
public:
    UiElement* left = nullptr;
    UiElement* right = nullptr;
    UiElement* gas = nullptr;
    UiElement* brake = nullptr;
    UiElement* reverse = nullptr;
    UiElement* wheel = nullptr;            // the steering wheel's area (a SteeringWheel draws it)
    GameObject* touch_steering = nullptr;  // the left/right buttons, shown in touch mode
    GameObject* wheel_steering = nullptr;  // shown in wheel mode
    GameObject* tilt_steering = nullptr;   // shown in tilt mode
    TiltIndicator* tilt_indicator = nullptr;
    Text* mode_text = nullptr;

    void update() override;
    void on_destroy() override;
};

}  // namespace qv
