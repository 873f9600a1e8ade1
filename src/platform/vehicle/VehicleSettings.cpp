/*
 * Validates a car's settings and works out how high it stands at rest. The check runs in two
 * stages: single values first, then, only if all of those passed, the rules that relate several
 * fields. Problems are collected rather than thrown, so one call reports everything its stage
 * found. The second stage and the height functions share one spring sag calculation, so the ground
 * clearance checked here matches the height body_between builds on.
 */
#include "platform/vehicle/VehicleSettings.h"

#include <cmath>
#include <sstream>

namespace qv {

namespace {

constexpr float kGravity = 9.81f;  // m/s², as the world's default

// Collects one line per failed rule in `out`, in the order the rules are called, each starting
// with the car's name, or "car" when the name is empty.
class Checker {
public:
    explicit Checker(const VehicleSettings& s) : name_(s.name.empty() ? "car" : s.name) {}

    void positive(const char* field, float value, const char* unit) {
        // The isfinite test is needed for infinity, which would pass the comparison alone; NaN
        // fails both.
        if (!(std::isfinite(value) && value > 0.0f)) report(field, value, "must be > 0", unit);
    }
    void non_negative(const char* field, float value, const char* unit) {
        if (!(std::isfinite(value) && value >= 0.0f)) report(field, value, "must be >= 0", unit);
    }
    void finite(const char* field, float value, const char* unit) {
        if (!std::isfinite(value)) report(field, value, "must be finite", unit);
    }
    void range(const char* field, float value, float low, float high, const char* unit) {
        // Both limits are allowed values: a roll_influence of 0 or 1 passes.
        if (!(std::isfinite(value) && value >= low && value <= high)) {
            std::ostringstream limits;
            limits << "is outside " << low << ".." << high;
            report(field, value, limits.str(), unit);
        }
    }
    void problem(const std::string& text) { out.push_back(name_ + ": " + text); }

    std::vector<std::string> out;

private:
    void report(const char* field, float value, const std::string& rule, const char* unit) {
        std::ostringstream line;
        line << field << " = " << value << " " << rule;
        // Fields without a unit pass an empty string, not null, as the pointer is read here.
        if (*unit) line << " " << unit;
        problem(line.str());
    }

    std::string name_;
};

// Metres each spring is pressed in by a quarter of the car's weight: 1250 kg on 25000 N/m gives
// 12262.5 / 100000, about 0.123 m. Stiffness must not be zero.
float static_compression(const VehicleSettings& s) {
    return s.mass * kGravity / (4.0f * s.suspension_stiffness);
}

}  // namespace

std::vector<std::string> check(const VehicleSettings& s) {
    Checker c(s);
    c.positive("chassis_half_extents.x", s.chassis_half_extents.x, "m");
    c.positive("chassis_half_extents.y", s.chassis_half_extents.y, "m");
    c.positive("chassis_half_extents.z", s.chassis_half_extents.z, "m");
    c.finite("chassis_offset", s.chassis_offset, "m");
    c.positive("mass", s.mass, "kg");
    c.positive("wheel_radius", s.wheel_radius, "m");
    c.positive("wheel_width", s.wheel_width, "m");
    c.positive("front_axle", s.front_axle, "m");
    c.positive("rear_axle", s.rear_axle, "m");
    c.positive("track_width", s.track_width, "m");
    c.finite("wheel_connection_height", s.wheel_connection_height, "m");
    if (s.drive != DriveWheels::front && s.drive != DriveWheels::rear &&
        s.drive != DriveWheels::all) {
        c.problem("drive is not front, rear or all");
    }
    c.positive("suspension_rest_length", s.suspension_rest_length, "m");
    c.positive("suspension_stiffness", s.suspension_stiffness, "N/m");
    c.non_negative("suspension_damping", s.suspension_damping, "N·s/m");
    c.positive("suspension_max_travel", s.suspension_max_travel, "m");
    c.positive("friction_slip", s.friction_slip, "");
    c.range("roll_influence", s.roll_influence, 0.0f, 1.0f, "");
    c.positive("max_engine_force", s.max_engine_force, "N");
    c.positive("max_brake_force", s.max_brake_force, "N");
    c.range("reverse_force_factor", s.reverse_force_factor, 0.0f, 1.0f, "");
    c.positive("top_speed", s.top_speed, "km/h");
    c.positive("reverse_top_speed", s.reverse_top_speed, "km/h");
    c.non_negative("drag", s.drag, "N/(m/s)²");
    c.non_negative("rolling_resistance", s.rolling_resistance, "N");
    c.range("engine_braking", s.engine_braking, 0.0f, 5.0f, "m/s²");
    c.range("max_steer_angle", s.max_steer_angle, 0.01f, 1.2f, "rad");
    c.non_negative("full_lock_speed", s.full_lock_speed, "km/h");
    c.range("top_speed_steer_fraction", s.top_speed_steer_fraction, 0.0f, 1.0f, "");
    c.positive("steering_speed", s.steering_speed, "rad/s");
    // A zero stiffness, for instance, would make the sag below a division by zero.
    if (!c.out.empty()) return c.out;  // the checks below need sane single values

    std::ostringstream line;
    // Equal speeds are refused too, as the steering limit needs a stretch between them to fall
    // over.
    if (s.full_lock_speed >= s.top_speed) {
        line << "full_lock_speed = " << s.full_lock_speed
             << " km/h must be below top_speed = " << s.top_speed << " km/h";
        c.problem(line.str());
        // Empties the shared stream, or the next problem would repeat this one's text.
        line.str("");
    }
    if (s.suspension_max_travel > s.suspension_rest_length) {
        line << "suspension_max_travel = " << s.suspension_max_travel
             << " m is longer than suspension_rest_length = " << s.suspension_rest_length << " m";
        c.problem(line.str());
        line.str("");
    }
    const float sag = static_compression(s);
    // A sag equal to the travel also fails, since it would leave the springs no room for a bump.
    if (sag >= s.suspension_max_travel) {
        line << "suspension_stiffness = " << s.suspension_stiffness
             << " N/m is too soft for mass = " << s.mass << " kg: the springs would sag " << sag
             << " m at rest, beyond suspension_max_travel = " << s.suspension_max_travel << " m";
        c.problem(line.str());
        line.str("");
    }
    // Underside of the chassis box above the ground, which must clear 2 cm. The default settings
    // give 0.447 + 0.35 - 0.45, about 0.35 m.
    const float bottom = rest_height(s) + s.chassis_offset - s.chassis_half_extents.y;
    if (bottom < 0.02f) {
        line << "the chassis would touch the ground: its bottom sits " << bottom
             << " m above it at rest (raise chassis_offset or the wheels)";
        c.problem(line.str());
    }
    return c.out;
}

// Adds up from the ground: the wheel's centre is one radius up, the suspension mount a loaded
// spring's length above that, and the origin lies wheel_connection_height below the mount.
float rest_height(const VehicleSettings& s) {
    const float suspension = s.suspension_rest_length - static_compression(s);
    return s.wheel_radius + suspension - s.wheel_connection_height;
}

// For a preset this gives back the `top` passed to body_between, such as 1.50 m for the hatchback,
// apart from rounding.
float body_top(const VehicleSettings& s) {
    return rest_height(s) + s.chassis_offset + s.chassis_half_extents.y;
}

}  // namespace qv
