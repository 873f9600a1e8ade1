#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"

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
    const glm::vec3 focus = target->transform().position() + glm::vec3(0, look_height, 0);
    // Keep the camera out of the car: pull it back when distance and height would put it inside.
    float back = distance;
    const float reach = std::sqrt(back * back + height * height);
    if (reach < min_distance) back = std::sqrt(std::max(min_distance * min_distance - height * height, 0.0f));
    const glm::vec3 wanted =
        target->transform().position() - flat_forward(*target) * back + glm::vec3(0, height, 0);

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
