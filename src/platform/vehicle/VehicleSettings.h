#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace qv {

enum class DriveWheels { front, rear, all };

// How one car is built and handles. Car space: the body origin is the centre of mass, +X right,
// +Y up, -Z forward. Units: metres, kilograms, newtons, seconds, radians, km/h where named.
struct VehicleSettings {
    std::string name = "car";  // for logs and errors

    // Chassis: a box sitting `chassis_offset` above the body origin, so the centre of mass is
    // lower than the middle of the box and the car does not tip over in turns.
    glm::vec3 chassis_half_extents{0.85f, 0.45f, 2.05f};  // m (half width, height, length), > 0
    float chassis_offset = 0.35f;                         // m, the box centre above the origin
    float mass = 1250.0f;                                 // kg, > 0

    // Wheels
    float wheel_radius = 0.32f;             // m, > 0
    float wheel_width = 0.22f;              // m, > 0; drawing only
    float front_axle = 1.30f;               // m ahead of the origin, > 0
    float rear_axle = 1.30f;                // m behind the origin, > 0
    float track_width = 1.55f;              // m between the left and right wheel centres, > 0
    float wheel_connection_height = 0.05f;  // m above the origin where the suspension hangs
    DriveWheels drive = DriveWheels::front;

    // Suspension, per wheel. Each axle's spring and damper are scaled by its share of the
    // weight, so the car sits level whatever its axle distances.
    float suspension_rest_length = 0.30f;   // m, > 0: the spring's length with no load
    float suspension_stiffness = 25000.0f;  // N/m, > 0
    float suspension_damping = 2500.0f;     // N·s/m, >= 0
    float suspension_max_travel = 0.20f;    // m either way from rest, > 0, <= rest length
    float friction_slip = 1.6f;             // tyre grip: friction coefficient, > 0
    float roll_influence = 0.2f;            // 0..1: 0 = side forces act at the centre of mass
                                            // (no body roll), 1 = at the tyres

    // Drive
    float max_engine_force = 4500.0f;   // N over all driven wheels at full throttle, > 0
    float max_brake_force = 12000.0f;   // N over all wheels at full brake, > 0
    float reverse_force_factor = 0.6f;  // 0..1 of the engine force when reversing
    float top_speed = 70.0f;            // km/h, > 0: engine force tapers to 0 there
    float reverse_top_speed = 20.0f;    // km/h, > 0
    float drag = 0.4f;                  // N per (m/s)², >= 0
    float rolling_resistance = 300.0f;  // N while coasting, >= 0
    // Slowing with no pedal held, through the driven wheels (m/s², >= 0): what lets a car
    // stop within a few seconds of letting go and move a little at a time on short taps.
    float engine_braking = 1.5f;

    // Steering. Full lock up to `full_lock_speed`, then the limit falls linearly to
    // `top_speed_steer_fraction` of it at top speed.
    float max_steer_angle = 0.6f;            // rad, 0..1.2
    float full_lock_speed = 10.0f;           // km/h, >= 0, below top_speed
    float top_speed_steer_fraction = 0.35f;  // 0..1
    float steering_speed = 2.5f;             // rad/s the wheels turn toward the wanted angle, > 0
};

// One line per problem naming the car and the field ("van: mass = -5 must be > 0 kg"); empty
// when the car can be built. VehicleSim refuses settings with problems.
std::vector<std::string> check(const VehicleSettings& settings);

// Height of the body origin above flat ground with the car at rest (m).
float rest_height(const VehicleSettings& settings);
// Height of the top of the chassis box above flat ground with the car at rest (m).
float body_top(const VehicleSettings& settings);

// Seven cars that handle clearly differently, all drivable on flat asphalt and able to park
// precisely (assets/vehicles.toml, VehiclePresets.h). Index 0..6; anything else throws
// std::out_of_range, and a file that cannot be used std::runtime_error.
inline constexpr int kVehiclePresetCount = 7;
VehicleSettings vehicle_preset(int index);

}  // namespace qv
