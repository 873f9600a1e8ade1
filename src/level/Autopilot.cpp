#include "level/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/vehicle/CarController.h"

namespace qv {

void Autopilot::update() {
    CarController* car = object().get<CarController>();
    if (!car) return;
    DriveInput d;
    const Transform& t = object().transform();
    const glm::vec3 pos = t.position();
    glm::vec3 fwd = t.forward();
    fwd.y = 0;
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec3(0, 0, -1);
    const glm::vec3 right{-fwd.z, 0, fwd.x};
    const float speed = car->speed_kmh();

    while (next_ < route.size()) {
        const RoutePoint& p = route[next_];
        const glm::vec3 to{p.x - pos.x, 0, p.z - pos.z};
        const bool last = next_ + 1 == route.size();
        // Waypoints count as passed once reached, or once behind the car's direction of travel.
        const float along = glm::dot(to, p.reverse ? -fwd : fwd);
        if (glm::length(to) < (last ? final_reach : reach) || (!last && along < 0.0f && glm::length(to) < 3.0f)) {
            ++next_;
            continue;
        }
        break;
    }
    if (finished()) {
        d.brake = 1.0f;
        car->held_input = d;
        return;
    }
    const RoutePoint& p = route[next_];
    const glm::vec3 to{p.x - pos.x, 0, p.z - pos.z};
    const float dist = glm::length(to);
    const bool last = next_ + 1 == route.size();
    const float side = glm::dot(to, right);
    const float ahead = glm::dot(to, fwd);
    float wanted;
    if (!p.reverse) {
        const float angle = std::atan2(side, ahead);
        d.steer = std::clamp(angle * 1.8f, -1.0f, 1.0f);
        wanted = last ? std::min(arrive_kmh, 2.0f + dist * 2.0f) : cruise_kmh;
        if (std::abs(angle) > 0.6f) wanted = std::min(wanted, 7.0f);
        d.throttle = std::clamp((wanted - speed) / 4.0f, -1.0f, 1.0f);
    } else {
        // Backing up, the rear leads: steer the opposite way to swing it toward the point.
        const float angle = std::atan2(side, -ahead);
        d.steer = std::clamp(-angle * 1.8f, -1.0f, 1.0f);
        wanted = -(last ? std::min(reverse_kmh, 2.0f + dist * 2.0f) : reverse_kmh);
        d.throttle = std::clamp((wanted - speed) / 4.0f, -1.0f, 1.0f);
    }
    // Wrong way round (a change of direction): stop first.
    if ((!p.reverse && speed < -1.0f) || (p.reverse && speed > 1.0f)) {
        d.throttle = 0.0f;
        d.brake = 1.0f;
    }
    car->held_input = d;
}

void Autopilot::on_destroy() {
    if (CarController* car = object().get<CarController>()) car->held_input.reset();
}

}  // namespace qv
