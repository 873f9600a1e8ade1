#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleSettings.h"

namespace qv {

// A car on raycast wheels in a PhysicsWorld: a dynamic chassis body (reported to triggers and
// contacts with `user`) and four wheels, front-left, front-right, rear-left, rear-right.
//
// Per frame: set_input(), update(dt), then the world's step(). The drive (engine, brakes,
// holding brake, drag) is applied before every substep from the latest input. With no throttle
// below 0.5 km/h a holding brake keeps the car from creeping or rocking.
//
// The world must outlive the car. Settings with problems throw std::invalid_argument listing
// them; the car keeps its own copy.
class VehicleSim {
public:
    static constexpr int kWheelCount = 4;

    // `position` is the point on the ground under the car: the car starts at rest on its wheels
    // there (for flat ground), facing `rotation` * -Z.
    VehicleSim(PhysicsWorld& world, const VehicleSettings& settings, const glm::vec3& position,
               const glm::quat& rotation, std::uint64_t user);
    ~VehicleSim();
    VehicleSim(const VehicleSim&) = delete;
    VehicleSim& operator=(const VehicleSim&) = delete;

    void set_input(const DriveInput& input);  // clamped into range
    const DriveInput& input() const;

    // Turns the front wheels toward the wanted angle over `dt` seconds (>= 0). Ignored while
    // kinematic.
    void update(float dt);

    // Puts the car at rest on flat ground at `ground_position` (QA placement, level start):
    // velocities, steering and suspension are reset.
    void place(const glm::vec3& ground_position, const glm::quat& rotation);

    glm::vec3 position() const;  // the body origin (centre of mass), rest_height() above ground
    glm::quat rotation() const;
    glm::mat4 transform() const;
    glm::vec3 forward() const;          // unit, world space: rotation() * -Z
    float speed_kmh() const;            // signed along forward(): negative when reversing
    glm::vec3 linear_velocity() const;  // m/s, as the car moved over the last substep
    float steer_angle() const;          // rad the front wheels are turned now, positive = right

    // Wheel `index` (0..3) centre and orientation in the world for drawing: local X along the
    // axle (to the car's right), Y up, -Z the wheel's rolling direction; spins about X.
    glm::mat4 wheel_transform(int index) const;
    bool wheel_on_ground(int index) const;

    BodyId body() const;
    std::uint64_t user() const;
    float rest_height() const;  // m from the ground to the body origin at rest

    // While kinematic the car holds still where it is and the drive is ignored; `false` drives
    // again from rest.
    void set_kinematic(bool kinematic);
    bool is_kinematic() const;

    const VehicleSettings& settings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
