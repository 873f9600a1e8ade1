/*
 * Builds the tuned settings for seven cars and hands them out by index. Each builder starts from
 * the VehicleSettings defaults, overwrites them with its own figures and finishes with
 * body_between, which works out the chassis box's height and offset from the wheels, springs and
 * mass already set. Nothing is shared between calls: every request builds a new value, so a caller
 * can change its copy freely. The builders don't run check themselves; their figures have to
 * satisfy its rules.
 */
#include <stdexcept>
#include <string>

#include "platform/vehicle/VehicleSettings.h"

namespace qv {

namespace {

// Sets the chassis box's height and offset so that, at rest, it spans `bottom` to `top` metres
// above the ground: the body as it is drawn. Needs the wheels and springs set first.
void body_between(VehicleSettings& s, float bottom, float top) {
    // Half the span is the half height, and the middle of the span, less the origin's rest height,
    // is the offset. For the hatchback the springs sag 1000 * 9.81 / (4 * 22000) = 0.111 m, so the
    // origin rests at 0.30 + 0.28 - 0.111 - 0.05 = 0.419 m; a body from 0.18 to 1.50 m then gets a
    // half height of 0.66 and an offset of 0.84 - 0.419 = 0.421 m.
    s.chassis_half_extents.y = 0.5f * (top - bottom);
    s.chassis_offset = 0.5f * (top + bottom) - rest_height(s);
}

VehicleSettings hatchback() {
    // Light and short with quick, wide steering: the easy car to park.
    VehicleSettings s;
    s.name = "hatchback";
    // The zero height is only a placeholder that body_between fills in; left at zero it would fail
    // check.
    s.chassis_half_extents = {0.82f, 0.0f, 1.85f};
    s.mass = 1000.0f;
    s.wheel_radius = 0.30f;
    s.wheel_width = 0.19f;
    s.front_axle = 1.20f;
    s.rear_axle = 1.20f;
    s.track_width = 1.45f;
    s.wheel_connection_height = 0.05f;
    s.drive = DriveWheels::front;
    s.suspension_rest_length = 0.28f;
    // Stiffness, mass and travel go together: the sag at rest, 0.111 m here, has to stay below
    // suspension_max_travel or check reports the car.
    s.suspension_stiffness = 22000.0f;
    s.suspension_damping = 2400.0f;
    s.suspension_max_travel = 0.18f;
    s.friction_slip = 1.8f;
    s.roll_influence = 0.15f;
    s.max_engine_force = 4200.0f;
    s.max_brake_force = 11000.0f;
    s.reverse_force_factor = 0.6f;
    s.top_speed = 60.0f;
    s.reverse_top_speed = 20.0f;
    s.drag = 0.40f;
    s.rolling_resistance = 250.0f;
    s.engine_braking = 1.8f;
    s.max_steer_angle = 0.65f;
    s.full_lock_speed = 10.0f;
    s.top_speed_steer_fraction = 0.35f;
    s.steering_speed = 3.2f;
    // Must stay after the mass, wheel and spring figures, since the rest height is computed from
    // them. A later change to any of those would shift the body off the 0.18 to 1.50 m it is drawn
    // at.
    body_between(s, 0.18f, 1.50f);
    return s;
}

VehicleSettings sedan() {
    // The all-rounder: longer wheelbase, calmer steering.
    VehicleSettings s;
    s.name = "sedan";
    s.chassis_half_extents = {0.88f, 0.0f, 2.30f};
    s.mass = 1400.0f;
    s.wheel_radius = 0.32f;
    s.wheel_width = 0.21f;
    // The centre of mass lies a little nearer the rear axle, so the rear wheels carry 1.40 / 2.75,
    // about 51% of the weight.
    s.front_axle = 1.40f;
    s.rear_axle = 1.35f;
    s.track_width = 1.55f;
    s.wheel_connection_height = 0.05f;
    s.drive = DriveWheels::front;
    s.suspension_rest_length = 0.30f;
    s.suspension_stiffness = 28000.0f;
    s.suspension_damping = 3100.0f;
    s.suspension_max_travel = 0.20f;
    s.friction_slip = 1.6f;
    s.roll_influence = 0.2f;
    s.max_engine_force = 5200.0f;
    s.max_brake_force = 15000.0f;
    s.reverse_force_factor = 0.55f;
    s.top_speed = 70.0f;
    s.reverse_top_speed = 20.0f;
    s.drag = 0.42f;
    s.rolling_resistance = 320.0f;
    s.engine_braking = 1.6f;
    s.max_steer_angle = 0.58f;
    s.full_lock_speed = 10.0f;
    // At top speed the steering limit is down to 0.35 * 0.58, about 0.20 rad.
    s.top_speed_steer_fraction = 0.35f;
    s.steering_speed = 2.6f;
    body_between(s, 0.18f, 1.42f);
    return s;
}

VehicleSettings sports_coupe() {
    // Low, stiff and grippy with a strong rear-wheel drive: fast, but twitchy to park.
    VehicleSettings s;
    s.name = "sports coupe";
    s.chassis_half_extents = {0.92f, 0.0f, 2.20f};
    s.mass = 1300.0f;
    s.wheel_radius = 0.33f;
    s.wheel_width = 0.26f;
    s.front_axle = 1.35f;
    s.rear_axle = 1.30f;
    s.track_width = 1.62f;
    // The high suspension mount and short springs bring the centre of mass down: it rests at 0.33
    // + 0.22 - 0.084 - 0.12, about 0.35 m above the ground, the lowest of the seven cars.
    s.wheel_connection_height = 0.12f;
    s.drive = DriveWheels::rear;
    s.suspension_rest_length = 0.22f;
    s.suspension_stiffness = 38000.0f;
    s.suspension_damping = 4200.0f;
    // The short travel needs the stiff springs: the car sags 0.084 m of these 0.12 m. With the
    // sedan's 28000 N/m it would sag about 0.114 m and nearly use up the travel.
    s.suspension_max_travel = 0.12f;
    s.friction_slip = 2.0f;
    s.roll_influence = 0.1f;
    s.max_engine_force = 8000.0f;
    s.max_brake_force = 18000.0f;
    s.reverse_force_factor = 0.5f;
    s.top_speed = 90.0f;
    s.reverse_top_speed = 22.0f;
    s.drag = 0.35f;
    s.rolling_resistance = 280.0f;
    s.engine_braking = 1.4f;
    s.max_steer_angle = 0.55f;
    s.full_lock_speed = 10.0f;
    // The steepest loss of steering among the presets: halfway from 10 to 90 km/h, at 50, the
    // limit is 0.65 * 0.55, about 0.36 rad, and at 90 it is 0.165 rad.
    s.top_speed_steer_fraction = 0.30f;
    s.steering_speed = 3.0f;
    body_between(s, 0.14f, 1.18f);
    return s;
}

VehicleSettings suv() {
    // Tall, soft and heavy on all four wheels: sure-footed but leans and stops late.
    VehicleSettings s;
    s.name = "suv";
    s.chassis_half_extents = {0.95f, 0.0f, 2.30f};
    s.mass = 1900.0f;
    s.wheel_radius = 0.38f;
    s.wheel_width = 0.25f;
    s.front_axle = 1.40f;
    s.rear_axle = 1.40f;
    s.track_width = 1.65f;
    s.wheel_connection_height = 0.10f;
    s.drive = DriveWheels::all;
    s.suspension_rest_length = 0.36f;
    // Softer for its weight than the sedan: it sags 0.155 m at rest, which the 0.24 m of travel
    // leaves room for.
    s.suspension_stiffness = 30000.0f;
    s.suspension_damping = 3400.0f;
    s.suspension_max_travel = 0.24f;
    s.friction_slip = 1.5f;
    s.roll_influence = 0.25f;
    s.max_engine_force = 7000.0f;
    s.max_brake_force = 19000.0f;
    s.reverse_force_factor = 0.55f;
    s.top_speed = 65.0f;
    s.reverse_top_speed = 18.0f;
    s.drag = 0.55f;
    s.rolling_resistance = 450.0f;
    s.engine_braking = 1.7f;
    s.max_steer_angle = 0.55f;
    s.full_lock_speed = 10.0f;
    s.top_speed_steer_fraction = 0.38f;
    s.steering_speed = 2.4f;
    // The body's underside is the highest of the presets, 0.27 m up. The origin rests at about
    // 0.485 m, so the offset comes out at 1.01 - 0.485 = 0.525 m.
    body_between(s, 0.27f, 1.75f);
    return s;
}

VehicleSettings pickup() {
    // Long wheelbase, heavy, rear-wheel drive and slow steering: wide turns.
    VehicleSettings s;
    s.name = "pickup";
    s.chassis_half_extents = {0.98f, 0.0f, 2.70f};
    s.mass = 2200.0f;
    s.wheel_radius = 0.38f;
    s.wheel_width = 0.26f;
    // The axles are 3.40 m apart; at the full 0.52 rad of lock that gives a turning radius of
    // about 3.40 / tan(0.52) = 5.9 m at the rear axle, ignoring tyre slip.
    s.front_axle = 1.75f;
    s.rear_axle = 1.65f;
    s.track_width = 1.70f;
    s.wheel_connection_height = 0.10f;
    s.drive = DriveWheels::rear;
    s.suspension_rest_length = 0.36f;
    s.suspension_stiffness = 34000.0f;
    s.suspension_damping = 4000.0f;
    s.suspension_max_travel = 0.24f;
    s.friction_slip = 1.4f;
    s.roll_influence = 0.25f;
    s.max_engine_force = 7500.0f;
    s.max_brake_force = 21000.0f;
    s.reverse_force_factor = 0.5f;
    s.top_speed = 55.0f;
    s.reverse_top_speed = 16.0f;
    s.drag = 0.60f;
    s.rolling_resistance = 520.0f;
    s.engine_braking = 1.6f;
    s.max_steer_angle = 0.52f;
    s.full_lock_speed = 10.0f;
    s.top_speed_steer_fraction = 0.40f;
    s.steering_speed = 2.0f;
    body_between(s, 0.26f, 1.85f);
    return s;
}

VehicleSettings van() {
    // The heaviest and tallest, slowest to speed up and to steer.
    VehicleSettings s;
    s.name = "van";
    s.chassis_half_extents = {0.98f, 0.0f, 2.60f};
    s.mass = 2600.0f;
    s.wheel_radius = 0.35f;
    s.wheel_width = 0.24f;
    s.front_axle = 1.65f;
    s.rear_axle = 1.55f;
    s.track_width = 1.70f;
    s.wheel_connection_height = 0.10f;
    s.drive = DriveWheels::rear;
    s.suspension_rest_length = 0.32f;
    s.suspension_stiffness = 40000.0f;
    s.suspension_damping = 4600.0f;
    s.suspension_max_travel = 0.22f;
    s.friction_slip = 1.3f;
    s.roll_influence = 0.2f;
    // Spread over 2600 kg this is about 2.7 m/s² at most, against 4.2 for the hatchback.
    s.max_engine_force = 7000.0f;
    s.max_brake_force = 24000.0f;
    s.reverse_force_factor = 0.5f;
    s.top_speed = 45.0f;
    s.reverse_top_speed = 15.0f;
    s.drag = 0.80f;
    s.rolling_resistance = 600.0f;
    s.engine_braking = 2.0f;
    s.max_steer_angle = 0.55f;
    s.full_lock_speed = 10.0f;
    s.top_speed_steer_fraction = 0.45f;
    // From straight ahead to the full 0.55 rad takes about 0.3 s, against 0.2 s in the hatchback.
    s.steering_speed = 1.8f;
    body_between(s, 0.22f, 2.05f);
    return s;
}

VehicleSettings micro_car() {
    // Tiny and light with the tightest turning circle and the lowest top speed.
    VehicleSettings s;
    s.name = "micro car";
    s.chassis_half_extents = {0.72f, 0.0f, 1.35f};
    s.mass = 750.0f;
    s.wheel_radius = 0.27f;
    s.wheel_width = 0.17f;
    // With only 1.70 m between the axles and 0.70 rad of lock, the rear axle's turning radius is
    // about 1.70 / tan(0.70) = 2.0 m, ignoring tyre slip.
    s.front_axle = 0.85f;
    s.rear_axle = 0.85f;
    s.track_width = 1.30f;
    s.wheel_connection_height = 0.05f;
    s.drive = DriveWheels::front;
    s.suspension_rest_length = 0.25f;
    s.suspension_stiffness = 16000.0f;
    s.suspension_damping = 1800.0f;
    s.suspension_max_travel = 0.16f;
    s.friction_slip = 1.7f;
    s.roll_influence = 0.15f;
    s.max_engine_force = 2600.0f;
    s.max_brake_force = 8000.0f;
    s.reverse_force_factor = 0.6f;
    s.top_speed = 45.0f;
    s.reverse_top_speed = 18.0f;
    s.drag = 0.35f;
    s.rolling_resistance = 180.0f;
    s.engine_braking = 2.0f;
    s.max_steer_angle = 0.70f;
    s.full_lock_speed = 10.0f;
    s.top_speed_steer_fraction = 0.40f;
    s.steering_speed = 3.5f;
    body_between(s, 0.18f, 1.55f);
    return s;
}

}  // namespace

// The case numbers are what callers pass, so reordering them changes which car an index means. A
// new car needs both a case here and a higher kVehiclePresetCount, which the error text uses for
// its upper limit.
VehicleSettings vehicle_preset(int index) {
    switch (index) {
        case 0:
            return hatchback();
        case 1:
            return sedan();
        case 2:
            return sports_coupe();
        case 3:
            return suv();
        case 4:
            return pickup();
        case 5:
            return van();
        case 6:
            return micro_car();
        default:
            break;
    }
    // Negative indices end up here too. Index 7 reads "vehicle_preset: index 7 is outside 0..6".
    throw std::out_of_range("vehicle_preset: index " + std::to_string(index) + " is outside 0.." +
                            std::to_string(kVehiclePresetCount - 1));
}

}  // namespace qv
