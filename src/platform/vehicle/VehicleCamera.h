#pragma once

#include "platform/scene/Component.h"

namespace qv {

class GameObject;

// The vehicle package's chase camera, on the chase camera object: it follows `target` from
// behind at a third-person distance (metres behind the car's back end) and height (metres above
// the ground), smoothly, looking at a point a little ahead of the car.
class VehicleCamera : public Component {
public:
    GameObject* target = nullptr;
    float distance = 6.0f;      // metres behind the target's back end
    float height = 2.5f;        // metres above the target's origin (the ground under it)
    float follow_speed = 6.0f;  // 1/s: how fast the camera closes the gap to where it should be
    float look_height = 0.8f;   // metres above the target's origin the camera looks at
    float look_ahead = 3.0f;    // metres ahead of the target the camera looks at
    float min_distance = 0.8f;  // metres: never nearer the target's back end than this

    void late_update() override;
    // Puts the camera where it belongs at once (after a teleport of its target).
    void snap();

private:
    bool placed_ = false;
};

}  // namespace qv
