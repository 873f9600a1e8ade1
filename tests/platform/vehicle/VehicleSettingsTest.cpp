/*
 * Checks the rules a car's settings must meet, first on the defaults and the presets, then on one
 * preset spoiled in a single way per case. Each spoiled copy goes through check, which returns its
 * problems as text, and then into a VehicleSim, which must refuse it with the same text. The last
 * test works out by hand how high a car stands on its springs.
 */
#include "platform/vehicle/VehicleSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/vehicle/VehicleSim.h"

namespace qv {
namespace {

// Joins the problems one per line for failure messages; an empty list gives an empty string.
std::string all(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += p + "\n";
    return out;
}

TEST(VehicleSettingsTest, DefaultsAndEveryPresetAreUsable) {
    EXPECT_TRUE(check(VehicleSettings{}).empty()) << all(check(VehicleSettings{}));
    std::set<std::string> names;
    for (int i = 0; i < kVehiclePresetCount; ++i) {
        const VehicleSettings s = vehicle_preset(i);
        EXPECT_TRUE(check(s).empty()) << all(check(s));
        // A parking game: low top speeds.
        EXPECT_GE(s.top_speed, 40.0f) << s.name;
        EXPECT_LE(s.top_speed, 90.0f) << s.name;
        names.insert(s.name);
    }
    // A set drops duplicates, so equal counts mean that no two presets share a name.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kVehiclePresetCount));
    EXPECT_THROW(vehicle_preset(kVehiclePresetCount), std::out_of_range);
    EXPECT_THROW(vehicle_preset(-1), std::out_of_range);
}

struct BadSettings {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(VehicleSettings&);
    const char* message;  // part of the problem text
};

// GoogleTest finds this by its name and argument type, and prints the case's name in place of its
// raw bytes.
void PrintTo(const BadSettings& c, std::ostream* os) {
    *os << c.what;
}

class BadSettingsTest : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BadSettingsTest, NamesTheCarAndTheField) {
    VehicleSettings s = vehicle_preset(5);
    GetParam().spoil(s);
    const auto problems = check(s);
    // Exactly one problem: a new case must break a single rule, without upsetting one of the
    // checks across fields.
    ASSERT_EQ(problems.size(), 1u) << all(problems);
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the car's name.
    EXPECT_EQ(problems[0].rfind("van: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(GetParam().message), std::string::npos) << problems[0];

    PhysicsWorld world;
    try {
        VehicleSim car(world, s, {0, 0, 0}, glm::quat(1, 0, 0, 0), 1);
        // FAIL records the failure and returns rather than throwing, so the handler below does not
        // swallow it.
        FAIL() << "built a car from bad settings";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // A refused car must leave no body behind in the world.
    EXPECT_EQ(world.body_count(), 0u);
}

// NaN has a case of its own because it compares false with everything: a test for "<= 0" would let
// it through. For the soft springs, a quarter of 2600 kg is about 6377 N, which at 20000 N/m would
// sag some 0.32 m per wheel.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadSettingsTest,
    ::testing::Values(
        BadSettings{"negative mass", [](VehicleSettings& s) { s.mass = -5; },
                    "mass = -5 must be > 0 kg"},
        BadSettings{"NaN wheel radius", [](VehicleSettings& s) { s.wheel_radius = std::nanf(""); },
                    "wheel_radius = nan must be > 0 m"},
        BadSettings{"flat chassis", [](VehicleSettings& s) { s.chassis_half_extents.y = 0; },
                    "chassis_half_extents.y = 0 must be > 0 m"},
        BadSettings{"roll influence above 1", [](VehicleSettings& s) { s.roll_influence = 1.5f; },
                    "roll_influence = 1.5 is outside 0..1"},
        BadSettings{"steering past 1.2 rad", [](VehicleSettings& s) { s.max_steer_angle = 2; },
                    "max_steer_angle = 2 is outside"},
        BadSettings{"no engine", [](VehicleSettings& s) { s.max_engine_force = 0; },
                    "max_engine_force = 0 must be > 0 N"},
        BadSettings{"negative drag", [](VehicleSettings& s) { s.drag = -1; }, "drag = -1"},
        // Checks across fields.
        BadSettings{"full lock above top speed", [](VehicleSettings& s) { s.full_lock_speed = 50; },
                    "full_lock_speed = 50 km/h must be below top_speed"},
        BadSettings{"travel longer than the spring",
                    [](VehicleSettings& s) { s.suspension_max_travel = 0.5f; },
                    "suspension_max_travel = 0.5 m is longer than suspension_rest_length"},
        BadSettings{"springs too soft", [](VehicleSettings& s) { s.suspension_stiffness = 20000; },
                    "is too soft for mass = 2600 kg"},
        BadSettings{"chassis on the ground", [](VehicleSettings& s) { s.chassis_offset = 0.2f; },
                    "the chassis would touch the ground"}));

TEST(VehicleSettingsTest, RestHeightMatchesTheSaggedSprings) {
    VehicleSettings s;
    s.mass = 1000;
    s.suspension_stiffness = 24525;  // 0.1 m of sag per wheel under a quarter of 1000 kg
    s.suspension_rest_length = 0.3f;
    s.wheel_radius = 0.3f;
    s.wheel_connection_height = 0.1f;
    // Wheel radius, plus the spring's length under load (0.3 - 0.1 = 0.2), less the height of the
    // wheel's connection point: 0.4 m.
    EXPECT_NEAR(rest_height(s), 0.3f + 0.2f - 0.1f, 1e-5f);
}

}  // namespace
}  // namespace qv
