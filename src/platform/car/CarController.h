#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/physics/Collider.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/DriveTap.h"
#include "platform/vehicle/SteeringRamp.h"
#include "platform/vehicle/VehicleSettings.h"

namespace qv {

class AudioSource;
class GameObject;
class VehicleSim;

// The player's car: a raycast vehicle in the physics world at its object's place, driven by one
// driving input. That input comes from the console or the autopilot when they hold it, otherwise
// from the keyboard (arrows or WASD, space brakes), a gamepad and the on-screen controls together.
// The on/off steering (keys, the < > buttons) goes through a SteeringRamp, stepped with the physics.
// The object's origin is the ground under the middle of the car; moving the object moves the car.
class CarController : public Rigidbody {
public:
    VehicleSettings settings;
    GameObject* wheels[4] = {};  // the wheel models, front-left, front-right, rear-left, rear-right
    AudioSource* engine_sound = nullptr;  // a looping hum whose pitch follows the speed

    // Held by the console's "drive" and by the autopilot; empty = the player's own controls.
    std::optional<DriveInput> held_input;
    // Held by the console's "drive" with "keys": its steer is a held key (-1, 0 or 1), dosed by
    // the ramp as the keyboard's is. Under held_input.
    std::optional<DriveInput> held_keys;
    // Written every frame by the on-screen controls: the pedals and the analog steering (tilt,
    // the wheel) in `touch_input`, the < > buttons held (-1, 0 or 1) in `touch_steer_held`.
    static inline DriveInput touch_input;
    static inline float touch_steer_held = 0.0f;
    static inline std::uint64_t touch_frame = 0;  // the frame it was written; older is ignored
    // Every fixed step's input goes through it when set (a run's recorder or its replay); the
    // component that sets it clears it when it goes.
    DriveTap* tap = nullptr;

    CarController();
    ~CarController() override;
    void awake() override;
    void on_destroy() override;
    void update() override;

    void set_kinematic(bool kinematic) override;
    bool is_kinematic() const override;

    float speed_kmh() const;
    float steer_angle() const;  // rad the front wheels are turned now, positive = right
    // The driving input the car was given at its last physics step: what every source wrote,
    // with the keys' and buttons' steer dosed by the ramp.
    DriveInput current_input() const { return input_; }
    bool simulated() const { return sim_ != nullptr; }
    BodyId body() const;  // the chassis in the physics world; none before awake
    // How often the game has put the car somewhere (a level's start, the console's "place").
    std::uint32_t placements() const { return placements_; }

private:
    DriveInput next_input();  // one fixed step's input; steps the ramp
    void before_step(float dt);
    void after_step();
    void write_transform();
    glm::mat4 ground_pose() const;

    std::unique_ptr<VehicleSim> sim_;
    SteeringRamp ramp_;
    DriveInput input_;
    std::uint64_t actor_ = 0;
    glm::mat4 last_written_{0.0f};
    std::uint32_t placements_ = 0;
};

}  // namespace qv
