#include "driving/GuidanceArrowPlace.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/car/CarController.h"
#include "platform/car/VehicleCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/vehicle/VehicleSettings.h"

namespace qv {

void GuidanceArrowPlace::late_update() {
    if (!camera || !camera->target) return;
    const GameObject& car = *camera->target;
    float half_length = 2.2f, roof = 1.5f;  // metres, for a target that is not a car
    if (const auto* cc = car.get<CarController>()) {
        half_length = cc->settings.chassis_half_extents.z;
        roof = body_top(cc->settings);
    }
    glm::vec3 ahead = car.transform().forward();
    ahead.y = 0.0f;
    const float len = glm::length(ahead);
    ahead = len > 1e-4f ? ahead / len : glm::vec3(0, 0, -1);
    // Opposite the camera across the car, whichever way the view has swung.
    const glm::vec3 way = glm::angleAxis(camera->swing_angle(), glm::vec3(0, 1, 0)) * ahead;
    transform().set_position(car.transform().position() + way * (half_length + gap) +
                             glm::vec3(0, roof + over_roof, 0));
}

}  // namespace qv
