#pragma once

#include "platform/scene/Component.h"

namespace qv {

class GameObject;

// The vehicle package's chase camera, on the chase camera object: it follows `target` from
// behind at a third-person distance and height (metres), smoothly, and never closer than the car's
// own size so it cannot end up inside it.
class VehicleCamera : public Component {
public:
    GameObject* target = nullptr;
    float distance = 6.0f;      // metres behind the target
    float height = 2.5f;        // metres above the target
    float follow_speed = 6.0f;  // 1/s: how fast the camera closes the gap to where it should be
    float look_height = 0.8f;   // metres above the target's origin the camera looks at
    float min_distance = 2.6f;  // metres: never nearer the target's centre than this

    void late_update() override;
    // Puts the camera where it belongs at once (after a teleport of its target).
    void snap();

private:
    bool placed_ = false;
};

}  // namespace qv
