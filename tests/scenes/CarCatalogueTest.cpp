#include "scenes/CarCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "platform/vehicle/VehicleSim.h"

namespace qv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSubstep = 1.0f / 120.0f;

// How car `index` really drives, on a wide flat ground.
struct Measured {
    float top_kmh = 0;                  // flat out for 40 s
    float to_25_kmh = 0;                // seconds from rest
    float turn_radius = 0;              // metres, at full lock and walking pace
    std::array<glm::vec3, 4> wheels{};  // hub centres at rest, car space on the ground
};

Measured measure(const VehicleSettings& s) {
    Measured out;
    PhysicsWorld world;
    BodySettings ground;
    ground.parts = {ShapePart{Shape::box({2000, 1, 2000})}};
    ground.position = {0, -1, 0};
    world.add_body(ground);
    VehicleSim car(world, s, {0, 0, 0}, glm::quat(1, 0, 0, 0), 7);
    auto run = [&](DriveInput in, int frames) {
        car.set_input(in);
        for (int k = 0; k < frames; ++k) {
            car.update(kFrame);
            world.step(kFrame, kSubstep);
        }
    };
    run({}, 30);
    const glm::mat4 to_car = glm::inverse(car.transform());
    for (int w = 0; w < 4; ++w) {
        out.wheels[static_cast<std::size_t>(w)] =
            glm::vec3(to_car * car.wheel_transform(w)[3]) + glm::vec3(0, car.rest_height(), 0);
    }
    int frames = 0;
    car.set_input({1, 0, 0, false});
    while (car.speed_kmh() < 25.0f && frames < 600) {
        run({1, 0, 0, false}, 1);
        ++frames;
    }
    out.to_25_kmh = frames * kFrame;
    run({1, 0, 0, false}, 40 * 60);
    out.top_kmh = car.speed_kmh();

    // Full lock at about 6 km/h: the radius of the circle the car's middle runs on.
    car.place({0, 0, 0}, glm::quat(1, 0, 0, 0));
    run({}, 30);
    float lo_x = std::numeric_limits<float>::max(), hi_x = -lo_x;
    for (int k = 0; k < 60 * 40; ++k) {
        const float v = car.speed_kmh();
        run({v < 6.0f ? 0.3f : 0.0f, 0, 1, false}, 1);
        if (k > 120) {
            lo_x = std::min(lo_x, car.position().x);
            hi_x = std::max(hi_x, car.position().x);
        }
    }
    out.turn_radius = 0.5f * (hi_x - lo_x);
    return out;
}

// One table of cars: each drawn model, data sheet and handling preset agree.
TEST(CarCatalogueTest, TheModelAndTheDataSheetAreTheCarAsItDrives) {
    std::array<Measured, kCarCount> m;
    std::set<std::string> names;
    for (int n = 0; n < kCarCount; ++n) {
        const CarInfo& info = car_info(n);
        const VehicleSettings s = car_settings(n);
        SCOPED_TRACE(info.name);
        names.insert(info.name);
        m[static_cast<std::size_t>(n)] = measure(s);
        const Measured& got = m[static_cast<std::size_t>(n)];

        // The drawn body fills the chassis box, within 2 cm: a touch that shows is a touch.
        const CarMesh mesh = make_car_mesh(car_look(n));
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-lo);
        for (const Vertex& v : mesh.body.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        EXPECT_NEAR(hi.x - lo.x, 2 * s.chassis_half_extents.x, 0.02f);
        EXPECT_NEAR(hi.z - lo.z, 2 * s.chassis_half_extents.z, 0.02f);
        EXPECT_NEAR(lo.z, -s.chassis_half_extents.z, 0.02f);
        EXPECT_NEAR(hi.y, body_top(s), 0.02f);
        // The wheels are drawn where the physics has them, as large as it has them.
        EXPECT_NEAR(mesh.wheel_radius, s.wheel_radius, 1e-4f);
        for (std::size_t w = 0; w < 4; ++w) {
            EXPECT_LT(glm::length(mesh.wheel_centres[w] - got.wheels[w]), 0.01f) << "wheel " << w;
        }
        // The sheet's top speed is what the car reaches.
        EXPECT_NEAR(got.top_kmh, info.top_speed, 2.0f);
    }
    EXPECT_EQ(names.size(), std::size_t(kCarCount));

    // More stars never means a slower pick-up or a wider turning circle.
    for (int a = 0; a < kCarCount; ++a) {
        for (int b = 0; b < kCarCount; ++b) {
            const Measured& ma = m[static_cast<std::size_t>(a)];
            const Measured& mb = m[static_cast<std::size_t>(b)];
            if (car_info(a).acceleration > car_info(b).acceleration) {
                EXPECT_LE(ma.to_25_kmh, mb.to_25_kmh)
                    << car_info(a).name << " has more pick-up stars than " << car_info(b).name;
            }
            if (car_info(a).handling > car_info(b).handling) {
                EXPECT_LT(ma.turn_radius, mb.turn_radius)
                    << car_info(a).name << " has more handling stars than " << car_info(b).name;
            }
        }
    }
}

}  // namespace
}  // namespace qv
