#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

#include <glm/glm.hpp>

#include "platform/app/Engine.h"
#include "platform/car/CarController.h"
#include "platform/car/TopViewCamera.h"
#include "platform/car/VehicleCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/vehicle/VehicleSettings.h"

namespace qv {
namespace {

// A car on flat ground facing north (-Z), with the chase camera and a top view following it,
// and whatever a case stands around it.
class CameraViewsTest : public ::testing::Test {
protected:
    void build(std::function<void(Scene&)> extra = {}) {
        engine.scenes().register_scene("S", [this, extra](SceneBuild& b) {
            Scene& s = b.scene();
            Collider& g = s.create("Ground").add<Collider>();
            g.size = {400, 1, 400};
            g.center = {0, -0.5f, 0};
            GameObject& c = s.create("Car");
            c.transform().set_euler_angles({0, yaw, 0});
            c.add<CarController>().settings = vehicle_preset(1);
            GameObject& cam = s.create("ChaseCamera");
            chase = &cam.add<VehicleCamera>();
            chase->target = &c;
            GameObject& top = s.create("TopView");
            top.add<Camera>().field_of_view = 60.0f;
            overview = &top.add<TopViewCamera>();
            overview->target = &c;
            if (extra) extra(s);
        });
        engine.scenes().load_now("S");
        car = engine.scenes().find_first<CarController>();
    }
    GameObject& solid(Scene& s, glm::vec3 at, glm::vec3 size) {
        GameObject& o = s.create("Solid");
        o.transform().local_position = at;
        o.add<Collider>().size = size;
        return o;
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.frame(1.0 / 60.0);
    }
    glm::vec3 car_at() const { return car->object().transform().position(); }
    glm::vec3 camera_at() const { return chase->transform().position(); }
    glm::vec3 camera_looks() const { return chase->transform().forward(); }
    // Metres the chase camera stands ahead of the car's middle, along the car's heading.
    float camera_ahead() const {
        return glm::dot(camera_at() - car_at(), car->object().transform().forward());
    }

    float yaw = 0.0f;  // degrees the car is turned from north at the start
    Engine engine{SettingsStore::in_memory()};
    PhysicsSystem physics{engine};
    CarController* car = nullptr;
    VehicleCamera* chase = nullptr;
    TopViewCamera* overview = nullptr;
};

struct BlockCase {
    const char* name;
    std::optional<float> behind;  // metres behind the car's back end a wall stands; none: open
    glm::vec3 size;               // of the wall
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class ChaseCameraBlockTest : public CameraViewsTest,
                             public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ChaseCameraBlockTest, StaysOnTheCarsSideOfAnythingSolid) {
    const BlockCase& c = GetParam();
    const float back = vehicle_preset(1).chassis_half_extents.z;
    build([&](Scene& s) {
        if (c.behind) solid(s, {0, c.size.y / 2, back + *c.behind + c.size.z / 2}, c.size);
    });
    seconds(1.0);
    EXPECT_LT(camera_ahead(), -back) << "the camera went in front of the car's back end";
    if (c.behind) {
        // Short of the wall's near face by the kept margin, and seeing the car.
        EXPECT_LT(camera_at().z, back + *c.behind - 0.1f);
        EXPECT_GT(camera_at().z, back);
    } else {
        EXPECT_NEAR(-camera_ahead(), back + chase->distance, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ChaseCameraBlockTest,
                         ::testing::Values(BlockCase{"Open", std::nullopt, {}},
                                           BlockCase{"WallBehind", 2.5f, {12, 4, 0.3f}},
                                           // a pillar straight behind, narrower than the car
                                           BlockCase{"PillarBehind", 3.0f, {0.6f, 4, 0.6f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraViewsTest, ReversingTurnsTheViewRoundAndDrivingOnTurnsItBack) {
    build();
    seconds(0.5);
    EXPECT_LT(camera_ahead(), 0.0f);
    EXPECT_EQ(chase->reverse_view(), 0.0f);

    car->held_input = DriveInput{-1.0f, 0, 0, false};
    seconds(2.0);
    ASSERT_LT(car->speed_kmh(), -1.0f);
    EXPECT_EQ(chase->reverse_view(), 1.0f);
    EXPECT_GT(camera_ahead(), 0.0f) << "the camera should stand ahead of the car";
    // Looking the way the car goes: backwards, over the car.
    EXPECT_LT(glm::dot(camera_looks(), car->object().transform().forward()), -0.5f);

    car->held_input = DriveInput{1.0f, 0, 0, false};
    seconds(3.0);
    ASSERT_GT(car->speed_kmh(), 1.0f);
    EXPECT_EQ(chase->reverse_view(), 0.0f);
    EXPECT_LT(camera_ahead(), 0.0f);
    EXPECT_GT(glm::dot(camera_looks(), car->object().transform().forward()), 0.5f);
}

TEST_F(CameraViewsTest, TopViewIsNorthUpAndShowsTheCarAndItsGoal) {
    yaw = 70.0f;
    GameObject* goal = nullptr;
    build([&](Scene& s) {
        goal = &s.create("Goal");
        goal->transform().local_position = {25, 0, -30};
    });
    overview->goal = [&goal] { return goal; };
    seconds(0.2);
    const Transform& t = overview->transform();
    EXPECT_NEAR(glm::dot(t.forward(), glm::vec3(0, -1, 0)), 1.0f, 1e-4f);  // straight down
    const glm::vec3 screen_up = t.rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(screen_up, glm::vec3(0, 0, -1)), 1.0f, 1e-4f);  // north at the top
    for (const glm::vec3& p : {car_at(), goal->transform().position()}) {
        const glm::vec3 to = glm::normalize(p - t.position());
        EXPECT_LT(glm::degrees(std::acos(glm::dot(to, t.forward()))), 30.0f)
            << "out of view: " << p.x << ", " << p.z;
    }
    // No goal: framed afresh, right over the car, at the least height.
    overview->goal = nullptr;
    overview->snap();
    seconds(0.1);
    EXPECT_NEAR(t.position().x, car_at().x, 1e-3f);
    EXPECT_NEAR(t.position().z, car_at().z, 1e-3f);
    EXPECT_NEAR(t.position().y - car_at().y, overview->min_height, 1e-3f);
}

// Driving on, the overview holds its frame (no zoom with every metre) until the car nears the
// frame's edge; then it eases to a new one, and the car never leaves the view.
TEST_F(CameraViewsTest, TopViewHoldsItsFrameUntilTheCarNearsTheEdge) {
    GameObject* goal = nullptr;
    build([&](Scene& s) {
        goal = &s.create("Goal");
        goal->transform().local_position = {40, 0, 0};  // east: driving north leaves it behind
    });
    overview->goal = [&goal] { return goal; };
    seconds(0.1);
    const float first = overview->height();
    const float tan_half = std::tan(glm::radians(30.0f));
    car->held_input = DriveInput{0.6f, 0, 0, false};
    float prev = first, most_step = 0.0f;
    int frame_of_first_change = -1;
    for (int f = 0; f < 12 * 60; ++f) {
        seconds(1.0 / 60);
        const float h = overview->height();
        if (h != prev && frame_of_first_change < 0) frame_of_first_change = f;
        most_step = std::max(most_step, std::abs(h - prev) / prev);
        prev = h;
        const glm::vec3 off = car_at() - overview->transform().position();
        ASSERT_LT(std::abs(off.z), h * tan_half) << "the car left the view at frame " << f;
        ASSERT_LT(std::abs(off.x), h * tan_half * 16 / 9) << "the car left the view at frame " << f;
    }
    EXPECT_GT(frame_of_first_change, 2 * 60) << "it held still while the car was well inside";
    EXPECT_GT(overview->height(), first * 1.2f) << "it rose to keep the car and the goal";
    EXPECT_LT(most_step, 0.05f) << "eased, not jumped";
}

// Under a deck the cameras stay below it: the chase camera (also looking back, when it rises)
// and the overview, which would stand in the deck or over it.
TEST_F(CameraViewsTest, UnderADeckTheCamerasStayBelowIt) {
    constexpr float kCeiling = 2.8f;  // the deck's underside, metres above the ground
    build([&](Scene& s) { solid(s, {0, kCeiling + 0.2f, 0}, {60, 0.4f, 60}); });
    overview->object().set_active(false);
    auto clear_from_car = [&](glm::vec3 camera) {
        const glm::vec3 pivot = car_at() + glm::vec3(0, 1.0f, 0);
        return !physics.world().ray_cast(pivot, camera, car->body()).has_value();
    };
    struct Case {
        const char* what;
        float distance, height, throttle;
    };
    for (const Case c : {Case{"chase", 6.0f, 2.6f, 0.0f}, Case{"closer", 1.59f, 2.08f, 0.0f},
                         Case{"looking back", 6.0f, 2.6f, -0.6f}}) {
        SCOPED_TRACE(c.what);
        chase->distance = c.distance;
        chase->height = c.height;
        car->held_input = DriveInput{c.throttle, 0, 0, false};
        seconds(2.0);
        EXPECT_LT(camera_at().y, kCeiling - 0.3f);
        EXPECT_TRUE(clear_from_car(camera_at()));
        car->held_input = DriveInput{0, 1, 0, false};
        seconds(1.0);
    }
    overview->object().set_active(true);
    seconds(0.5);
    const glm::vec3 top = overview->transform().position();
    EXPECT_LT(top.y, kCeiling - 0.3f) << "under the deck, not in it or over it";
    EXPECT_TRUE(clear_from_car(top));
    const glm::vec3 to_car = glm::normalize(car_at() - top);
    EXPECT_GT(glm::dot(overview->transform().forward(), to_car), 0.99f) << "looking at the car";
    EXPECT_LT((overview->transform().rotation() * glm::vec3(0, 1, 0)).z, 0.0f) << "north up";
}

}  // namespace
}  // namespace qv
