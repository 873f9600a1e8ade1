#pragma once

#include "platform/scene/Component.h"

namespace qv {

class VehicleCamera;

// Keeps the guidance arrow in the lot just past the end of the car that the chase camera looks
// across: beyond the bonnet while the view looks ahead, beyond the boot once it has swung round to
// look behind, going round the side with the camera in between. So placed it is further from the
// chase camera than the car, so it never covers the car, and above the roof, where the camera
// looking down over the car sees it. It runs after the chase camera's own late update: the
// holder is made after the camera.
class GuidanceArrowPlace : public Component {
public:
    VehicleCamera* camera = nullptr;  // its target is the car; its swing says which end
    float gap = 2.2f;                 // metres from the car's end to the arrow's turning point
    float over_roof = 0.8f;           // metres from the car's roof up to the arrow's middle

    void late_update() override;
};

}  // namespace qv
