#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include <cmath>
#include "level/Gamemanager.h"
#include "level/LevelFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/car/CarController.h"
#include "scenes/LevelBuilder.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// One obstacle of each kind, met by the front of the player's car driving north (-Z). Walls,
// kerbs and the parked car stand across the car's way, so their long side is met.
struct ObstacleCase {
    const char* name;
    LevelObstacle::Kind kind;
    float yaw;  // degrees
    int car;    // the car that meets it
};

void PrintTo(const ObstacleCase& c, std::ostream* os) {
    *os << c.name;
}

const ObstacleCase kCases[] = {
    {"Cone", LevelObstacle::Kind::Cone, 0, 0},
    {"Wall", LevelObstacle::Kind::Wall, 90, 1},
    {"Pillar", LevelObstacle::Kind::Pillar, 0, 2},
    {"ParkedCar", LevelObstacle::Kind::ParkedCar, 90, 3},  // the parked car side-on
    {"Kerb", LevelObstacle::Kind::Kerb, 90, 5},            // the micro car's low nose
};

// The drawn shape's extent along world Z: the lowest and highest z of every mesh vertex of
// `o` and the objects under it.
void drawn_z(const GameObject& o, float& lo, float& hi) {
    if (const auto* r = o.get<MeshRenderer>(); r && r->mesh) {
        const glm::mat4 m = o.transform().world_matrix();
        for (const Vertex& v : r->mesh->data.vertices) {
            const float z = (m * glm::vec4(v.position, 1.0f)).z;
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
    }
    for (const GameObject* child : o.children()) drawn_z(*child, lo, hi);
}

GameObject* child(const GameObject& o, const std::string& name) {
    for (GameObject* c : o.children()) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

class FairHitsTest : public ::testing::TestWithParam<ObstacleCase> {
protected:
    void SetUp() override {
        engine.store().set_int(keys::Level, 1);
        engine.store().set_int(keys::Car, GetParam().car);
        ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
        engine.frame(kFrame);
        car = engine.scenes().find_with_tag("Player");
        ASSERT_NE(car, nullptr);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) engine.frame(kFrame);
    }
    // How far the front of the drawn car is from the obstacle's drawn near side (m).
    float gap(const GameObject& obstacle) {
        float car_lo = std::numeric_limits<float>::max(), car_hi = -car_lo;
        drawn_z(*child(*car, "Body"), car_lo, car_hi);
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        drawn_z(obstacle, lo, hi);
        return car_lo - hi;
    }

    testing::HeadlessGame game;
    Engine& engine = game.engine;
    GameObject* car = nullptr;
};

TEST_P(FairHitsTest, AVisibleGapIsNoHitAndTheTouchIsOne) {
    // Away from level 1's own objects, on open ground.
    LevelData level;
    level.number = 99;
    level.goal = LevelData::Goal::Trigger;
    level.goal_at.x = 60;
    level.goal_at.z = 60;
    LevelObstacle ob;
    ob.kind = GetParam().kind;
    ob.at.x = 60;
    ob.at.z = -20;
    ob.at.yaw = GetParam().yaw;
    level.obstacles = {ob};
    LevelHud hud;
    const BuiltLevel built = build_level(engine.scenes().active(), level, hud);
    built.group->set_active(true);
    GameObject* obstacle = child(*built.group, "Obstacle0");
    ASSERT_NE(obstacle, nullptr);

    // Placed at rest with 5 cm between what is drawn: no hit.
    car->transform().set_position({60, 0, 0});
    car->transform().set_euler_angles({0, 0, 0});
    frames(2);
    const float start_gap = gap(*obstacle);
    car->transform().set_position({60, 0, -(start_gap - 0.05f)});
    frames(30);
    ASSERT_NEAR(gap(*obstacle), 0.05f, 0.005f);
    EXPECT_EQ(Gamemanager::counter, 0) << "a hit with 5 cm to spare";

    // Creeping on until the hit counts: the drawn shapes meet then, within 2 cm.
    CarController& cc = *car->get<CarController>();
    cc.held_input = DriveInput{0.15f, 0, 0, false};
    float at_hit = 1.0f;
    for (int k = 0; k < 240 && Gamemanager::counter == 0; ++k) {
        frames(1);
        at_hit = gap(*obstacle);
    }
    ASSERT_EQ(Gamemanager::counter, 1) << "no hit when the car ran into it";
    EXPECT_NEAR(at_hit, 0.0f, 0.02f) << "the hit counted this far from what is drawn";
    // Held against it, then braked: still the one hit.
    frames(30);
    cc.held_input = DriveInput{0, 1, 0, false};
    frames(60);
    EXPECT_EQ(Gamemanager::counter, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FairHitsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv
