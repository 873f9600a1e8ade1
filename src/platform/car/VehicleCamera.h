#pragma once

#include "platform/scene/Component.h"

namespace qv {

class GameObject;

// The vehicle package's chase camera, on the chase camera object: it follows `target` from
// behind at a third-person distance (metres behind the car's back end) and height (metres above
// the ground), smoothly, looking at a point a little ahead of the car.
//
// Reversing swings it round to the front of the car, looking over the roof at what is behind;
// driving forward swings it back. Under a ceiling (the deck above) it stays low enough to stay
// below it, and a solid thing between the car and the camera (a wall, a pillar) pulls the camera
// in along the line to the car, so it never sits inside one.
class VehicleCamera : public Component {
public:
    GameObject* target = nullptr;
    float distance = 6.0f;      // metres behind the target's back end
    float height = 2.5f;        // metres above the target's origin (the ground under it)
    float follow_speed = 6.0f;  // 1/s: how fast the camera closes the gap to where it should be
    float look_height = 0.8f;   // metres above the target's origin the camera looks at
    float look_ahead = 3.0f;    // metres ahead of the target the camera looks at
    float min_distance = 0.8f;  // metres: never nearer the target's back end than this
    float reverse_kmh = 1.0f;   // km/h backwards that turns the view round (forwards: back)
    float swing_time = 0.6f;    // seconds the camera takes to swing round the car
    float reverse_rise = 1.2f;  // metres higher while looking behind
    float reverse_look_further = 4.0f;  // metres further off it looks while looking behind
    float wall_margin = 0.3f;  // metres kept between the camera and what it was pulled in by
    float ceiling_margin = 0.4f;  // metres kept below a ceiling over the car (a deck above)

    void late_update() override;
    // Puts the camera where it belongs at once (after a teleport of its target).
    void snap();
    // 0 while the view looks ahead, 1 once it has swung round to look behind the car.
    float reverse_view() const { return swing_; }
    // Radians the view has turned round the car about the vertical: 0 looking ahead, pi looking
    // behind, eased in between (the turn starts and ends gently).
    float swing_angle() const;

private:
    bool placed_ = false;
    bool reversing_ = false;
    float swing_ = 0.0f;
};

}  // namespace qv
