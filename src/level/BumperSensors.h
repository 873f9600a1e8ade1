#pragma once

#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace qv {

class AudioSource;
class CarController;
class SensorReadout;

// The player's car's parking sensors, on the car: every frame rays go out ahead of the front
// bumper and behind the rear one, at two heights and three places across, and meet only what
// counts a hit (the level's hit volumes). The nearer reading sets the beep: one a second at
// 1.5 m, ever faster nearer, a steady tone under 0.3 m; nothing beyond 1.5 m. Beeps follow the
// sound volume and game time, so a paused game is quiet.
class BumperSensors : public Component {
public:
    static constexpr float kRange = 2.0f;        // m: a hit nearer than this is read
    static constexpr float kBeepFrom = 1.5f;     // m: beeping starts
    static constexpr float kSteadyUnder = 0.3f;  // m: a steady tone
    static constexpr double kSlowestBeep = 1.0;  // s from one beep to the next at kBeepFrom
    static constexpr double kFastestBeep = 0.12;  // s, just short of the steady tone
    static constexpr float kHeights[2] = {0.25f, 0.5f};  // m above the ground the rays run

    AudioSource* beeper = nullptr;  // its clip the steady tone, looping; beeps play as one-shots
    AudioClip beep;
    SensorReadout* readout = nullptr;  // shown the readings, when there is one
    bool sounding = true;  // the level controller quiets the sensors once the run is over

    // Metres from the bumper to the nearest hit within kRange; none beyond.
    std::optional<float> front_m() const { return front_; }
    std::optional<float> rear_m() const { return rear_; }
    // Seconds from one beep to the next at `metres`: 0 for the steady tone, none for silence.
    static std::optional<double> beep_interval(std::optional<float> metres);

    void update() override;

private:
    std::optional<float> measure(const CarController& car, bool front) const;
    void sound(std::optional<float> nearest);

    std::optional<float> front_;
    std::optional<float> rear_;
    double until_beep_ = 0.0;  // game seconds to the next beep while beeping
    bool beeping_ = false;
};

}  // namespace qv
