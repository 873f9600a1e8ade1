#include "platform/car/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/app/Engine.h"
#include "platform/car/CarController.h"
#include "platform/physics/PhysicsSystem.h"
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

// `v` turned by `angle` radians about +Y.
glm::vec3 turned(const glm::vec3& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

}  // namespace

float VehicleCamera::swing_angle() const {
    return swing_ * swing_ * (3.0f - 2.0f * swing_) * glm::pi<float>();
}

void VehicleCamera::snap() {
    placed_ = false;
    late_update();
}

void VehicleCamera::late_update() {
    if (!target) return;
    // Distance is counted from the car's back end, so the camera never ends up inside the car,
    // whatever its length.
    float half_length = 2.2f;
    const auto* car = target->get<CarController>();
    if (car) half_length = car->settings.chassis_half_extents.z;
    // Real frame time keeps the camera following while the game is paused.
    const float dt = static_cast<float>(clock().real_delta_time());

    // Which way the view looks: behind the car while it backs up, ahead otherwise.
    if (car) {
        const float kmh = car->speed_kmh();
        if (kmh < -reverse_kmh) reversing_ = true;
        if (kmh > reverse_kmh) reversing_ = false;
    }
    const float goal = reversing_ ? 1.0f : 0.0f;
    if (!placed_) {
        swing_ = goal;
    } else {
        const float step = swing_time > 0.0f ? dt / swing_time : 1.0f;
        swing_ += std::clamp(goal - swing_, -step, step);
    }
    // The swing goes round the side (eased), not through the car.
    const float eased = swing_angle() / glm::pi<float>();
    const glm::vec3 behind = turned(-flat_forward(*target), swing_angle());

    const float back = half_length + std::max(distance, min_distance);
    const glm::vec3 base = target->transform().position();
    // Looking back, the camera rises and looks further off, so the car hides less of the way.
    const float reach = look_ahead + eased * reverse_look_further;
    float up = height + eased * reverse_rise;
    PhysicsSystem* physics = car ? engine().system<PhysicsSystem>() : nullptr;
    if (physics) {
        // Lowered below a ceiling over the car, rather than pulled along the line into it.
        const glm::vec3 over = base + glm::vec3(0, look_height, 0);
        if (auto roof = physics->world().ray_cast(
                over, over + glm::vec3(0, up - look_height + ceiling_margin, 0), car->body())) {
            up = std::max(roof->point.y - base.y - ceiling_margin, look_height);
        }
    }
    const glm::vec3 focus = base - behind * reach + glm::vec3(0, look_height, 0);
    const glm::vec3 wanted = base + behind * back + glm::vec3(0, up, 0);

    Transform& t = transform();
    glm::vec3 pos = wanted;
    if (placed_) {
        const float k = 1.0f - std::exp(-follow_speed * dt);
        pos = glm::mix(t.position(), wanted, k);
    }
    placed_ = true;

    // Pulled in at once (not smoothed) by anything solid between the car and the camera.
    if (physics) {
        const glm::vec3 pivot = base + glm::vec3(0, std::max(look_height, 0.5f * up), 0);
        const glm::vec3 ray = pos - pivot;
        const float length = glm::length(ray);
        if (length > 1e-3f) {
            if (auto hit = physics->world().ray_cast(pivot, pos + ray / length * wall_margin,
                                                     car->body())) {
                const float free =
                    std::max(hit->fraction * (length + wall_margin) - wall_margin, 0.0f);
                pos = pivot + ray / length * std::min(free, length);
            }
        }
    }
    t.set_position(pos);
    t.set_rotation(look_rotation(focus - pos));
}

}  // namespace qv
