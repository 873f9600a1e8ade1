#include "scenes/CarCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {

namespace {

struct CarRow {
    const char* name;
    CarStyle style;
    glm::vec4 colour;
    glm::vec4 stripe;
    int preset;
};

// The look and the handling go together: a pickup drives as the pickup preset, and so on.
constexpr glm::vec4 kNoStripe{0.0f};
const CarRow kRows[kCarCount] = {
    {"Pip", CarStyle::hatchback, {0.95f, 0.78f, 0.16f, 1}, kNoStripe, 0},
    {"Marlin", CarStyle::sedan, {0.2f, 0.45f, 0.85f, 1}, kNoStripe, 1},
    {"Kestrel", CarStyle::sports, {0.86f, 0.18f, 0.16f, 1}, {0.95f, 0.95f, 0.95f, 1}, 2},
    {"Bison", CarStyle::pickup, {0.35f, 0.55f, 0.3f, 1}, kNoStripe, 4},
    {"Otter", CarStyle::van, {0.92f, 0.92f, 0.9f, 1}, kNoStripe, 5},
    {"Comet", CarStyle::micro, {0.55f, 0.25f, 0.75f, 1}, kNoStripe, 6},
    {"Atlas", CarStyle::suv, {0.2f, 0.22f, 0.25f, 1}, kNoStripe, 3},
};

// The speed (km/h) at which the engine's pull, tapering to nothing at the top speed, equals what
// the rolling wheels and the air take: where a car flat out stops gaining.
int flat_out_kmh(const VehicleSettings& s) {
    const float top = s.top_speed / 3.6f;
    const int undriven = s.drive == DriveWheels::all ? 0 : 2;
    float lo = 0.0f, hi = top;
    for (int k = 0; k < 40; ++k) {
        const float v = 0.5f * (lo + hi);
        const float r = v / top;
        const float pull = s.max_engine_force * (1.0f - r * r);
        const float loss = s.rolling_resistance * 0.25f * undriven + s.drag * v * v;
        (pull > loss ? lo : hi) = v;
    }
    return static_cast<int>(std::lround(lo * 3.6f));
}

int stars(float value) {
    return std::clamp(static_cast<int>(std::lround(value)), 1, 5);
}

CarInfo make_info(const CarRow& row) {
    const VehicleSettings s = vehicle_preset(row.preset);
    // Pull at rest in m/s²: about 2.5 for the van up to 6 for the coupe.
    const float pull = s.max_engine_force / s.mass;
    // Turning circle radius at full lock, metres: about 2 for the micro car up to 6 for the
    // pickup.
    const float radius = (s.front_axle + s.rear_axle) / std::tan(s.max_steer_angle);
    return {row.name,   row.style,       row.colour,         row.stripe,
            row.preset, flat_out_kmh(s), stars(pull - 1.0f), stars(8.0f - radius)};
}

}  // namespace

const CarInfo& car_info(int index) {
    static const std::array<CarInfo, kCarCount> cars = [] {
        std::array<CarInfo, kCarCount> out{};
        for (int n = 0; n < kCarCount; ++n) out[static_cast<std::size_t>(n)] = make_info(kRows[n]);
        return out;
    }();
    return cars[static_cast<std::size_t>(index < 0 || index >= kCarCount ? 0 : index)];
}

VehicleSettings car_settings(int index) {
    return vehicle_preset(car_info(index).handling_preset);
}

CarLook car_look(int index) {
    const CarInfo& info = car_info(index);
    const VehicleSettings s = car_settings(index);
    CarLook look;
    look.body_colour = info.colour;
    look.stripe_colour = info.stripe;
    look.style = info.style;
    look.length = 2.0f * s.chassis_half_extents.z;
    look.width = 2.0f * s.chassis_half_extents.x;
    look.height = body_top(s);
    look.wheel_radius = s.wheel_radius;
    look.front_axle = s.front_axle;
    look.rear_axle = s.rear_axle;
    look.track_width = s.track_width;
    return look;
}

}  // namespace qv
