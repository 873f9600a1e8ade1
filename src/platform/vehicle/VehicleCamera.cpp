#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"
#include "platform/vehicle/CarController.h"

namespace qv {

namespace {

glm::vec3 flat_forward(const GameObject& target) {
    glm::vec3 f = target.transform().forward();
    f.y = 0.0f;
    const float len = glm::length(f);
    return len > 1e-4f ? f / len : glm::vec3(0, 0, -1);
}

}  // namespace

void VehicleCamera::snap() {
    placed_ = false;
    late_update();
}

void VehicleCamera::late_update() {
    if (!target) return;
    // Distance is counted from the car's back end, so the camera never ends up inside the car,
    // whatever its length.
    float half_length = 2.2f;
    if (const auto* car = target->get<CarController>())
        half_length = car->settings.chassis_half_extents.z;
    const glm::vec3 ahead = flat_forward(*target);
    const float back = half_length + std::max(distance, min_distance);
    const glm::vec3 base = target->transform().position();
    const glm::vec3 focus = base + ahead * look_ahead + glm::vec3(0, look_height, 0);
    const glm::vec3 wanted = base - ahead * back + glm::vec3(0, height, 0);

    Transform& t = transform();
    glm::vec3 pos = wanted;
    if (placed_) {
        // Frame-rate independent smoothing; real frame time keeps following while paused.
        const float dt = static_cast<float>(clock().real_delta_time());
        const float k = 1.0f - std::exp(-follow_speed * dt);
        pos = glm::mix(t.position(), wanted, k);
    }
    placed_ = true;
    t.set_position(pos);
    t.set_rotation(look_rotation(focus - pos));
}

}  // namespace qv
