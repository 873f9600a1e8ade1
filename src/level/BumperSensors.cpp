/*
 * Turns ray hits around the car into two distances and one warning sound. Each update measures
 * front and rear afresh, copies both to the readout if there is one, and hands the smaller to
 * sound(), which takes its rhythm from beep_interval(). Only until_beep_ and beeping_ carry the
 * rhythm from frame to frame, so a pause or a lost reading clears it and the next reading beeps at
 * once.
 */
#include "level/BumperSensors.h"

#include <algorithm>

#include "level/SensorReadout.h"
#include "level_objects/LevelFailed.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/car/CarController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"

namespace qv {

namespace {

// Rays start this far inside the bumper, so a volume the bumper already touches is still met.
constexpr float kInset = 0.3f;  // m

}  // namespace

std::optional<double> BumperSensors::beep_interval(std::optional<float> metres) {
    // Written as a negated <= so that a NaN distance is silent too.
    if (!metres || !(*metres <= kBeepFrom)) return std::nullopt;
    if (*metres < kSteadyUnder) return 0.0;
    // Linear between the two limits: at 0.9 m, t = 0.6 / 1.2 = 0.5, which gives 0.12 + 0.5 * 0.88
    // = 0.56 s.
    const double t = (*metres - kSteadyUnder) / (kBeepFrom - kSteadyUnder);  // 0 near .. 1 far
    return kFastestBeep + t * (kSlowestBeep - kFastestBeep);
}

std::optional<float> BumperSensors::measure(const CarController& car, bool front) const {
    PhysicsSystem* physics = engine().system<PhysicsSystem>();
    if (!physics) return std::nullopt;
    const Transform& t = object().transform();
    const glm::vec3 half = car.settings.chassis_half_extents;
    const glm::vec3 ahead = t.forward() * (front ? 1.0f : -1.0f);
    const glm::vec3 right = t.rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 up = t.rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 bumper = t.position() + ahead * (half.z - kInset);
    // Only what counts a hit: a volume whose object holds a LevelFailed.
    auto counts = [physics](std::uint64_t user) {
        const GameObject* o = physics->object_of(user);
        const LevelFailed* hit = o ? o->get<LevelFailed>() : nullptr;
        return hit != nullptr && hit->enabled();
    };
    std::optional<float> nearest;
    const float reach = kRange + kInset;
    for (float height : kHeights) {
        for (float across : {-0.8f, 0.0f, 0.8f}) {
            const glm::vec3 from = bumper + up * height + right * (across * half.x);
            const auto hit = physics->world().ray_cast_triggers(from, from + ahead * reach, counts);
            if (!hit) continue;
            // The ray starts kInset behind the bumper face, so that length comes off again:
            // fraction 0.5 of the 2.3 m reach is 1.15 m, hence 0.85 m from the bumper. A hit
            // inside the inset would be negative and reads as 0.
            const float m = std::max(hit->fraction * reach - kInset, 0.0f);
            if (m < kRange && (!nearest || m < *nearest)) nearest = m;
        }
    }
    return nearest;
}

void BumperSensors::update() {
    const CarController* car = object().get<CarController>();
    front_ = car ? measure(*car, true) : std::nullopt;
    rear_ = car ? measure(*car, false) : std::nullopt;
    if (readout) {
        readout->front_m = front_;
        readout->rear_m = rear_;
    }
    std::optional<float> nearest = front_;
    if (rear_ && (!nearest || *rear_ < *nearest)) nearest = rear_;
    sound(nearest);
}

void BumperSensors::sound(std::optional<float> nearest) {
    const double dt = clock().delta_time();  // 0 while paused: quiet then
    const std::optional<double> interval =
        sounding && dt > 0.0 ? beep_interval(nearest) : std::nullopt;
    const bool steady = interval && *interval == 0.0;
    // Acts only when the wanted state differs from the playing one. With no interval `steady` is
    // false, so this also ends the tone on a pause or once `sounding` is off.
    if (beeper && steady != beeper->is_playing()) steady ? beeper->play() : beeper->stop();
    if (!interval || steady) {
        beeping_ = false;
        return;
    }
    // The first beep at once; then each one waits the interval of where the car is now.
    until_beep_ = beeping_ ? std::min(until_beep_ - dt, *interval) : 0.0;
    beeping_ = true;
    // The wait was capped at the current interval, so closing in shortens a wait already running.
    // The small margin absorbs the rounding that repeated subtraction of dt leaves.
    if (until_beep_ <= 1e-9) {
        if (beeper) beeper->play_one_shot(beep);
        until_beep_ = *interval;
    }
}

}  // namespace qv
