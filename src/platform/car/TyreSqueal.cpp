#include "platform/car/TyreSqueal.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/car/CarController.h"
#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"

namespace qv {

namespace {

constexpr float kRise = 0.05f;  // s: the squeal comes in this fast (to 63 %)
constexpr float kFall = 0.12f;  // s: and dies away this fast
constexpr float kHeard = 0.02f;  // level below which the sound is stopped

}  // namespace

void TyreSqueal::update() {
    const float dt = float(clock().delta_time());
    const CarController* car = object().get<CarController>();
    glm::vec3 forward = transform().rotation() * glm::vec3(0, 0, -1);
    forward.y = 0.0f;
    const float flat = glm::length(forward);
    float target = 0.0f;
    pull_ = 0.0f;
    if (dt > 0.0f && car && !car->is_kinematic() && flat > 1e-3f) {
        forward /= flat;
        if (has_last_) {
            // The heading's turn since the last frame, radians.
            const float cross = last_forward_.x * forward.z - last_forward_.z * forward.x;
            const float turned = std::atan2(cross, glm::dot(last_forward_, forward));
            pull_ = std::abs(turned / dt * car->speed_kmh() / 3.6f);
            target = std::clamp((pull_ - quiet_below) / (full_at - quiet_below), 0.0f, 1.0f);
        }
        last_forward_ = forward;
        has_last_ = true;
    } else if (dt > 0.0f) {
        has_last_ = false;  // placed, held or tipped up: start afresh
    }
    // Paused (no game time): silence at once; otherwise glide toward the target.
    const float tau = target > level_ ? kRise : kFall;
    level_ = dt > 0.0f ? level_ + (target - level_) * (1.0f - std::exp(-dt / tau)) : 0.0f;
    if (!sound) return;
    if (level_ < kHeard) {
        if (sound->is_playing()) sound->stop();
        return;
    }
    sound->set_volume(loudest * level_);
    sound->set_pitch(0.92f + 0.16f * level_);
    if (!sound->is_playing()) sound->play();
}

}  // namespace qv
