#include <gtest/gtest.h>

#include <string>

#include "level/Autopilot.h"
#include "level/LevelCatalogue.h"
#include "level_objects/CameraChange.h"
#include "platform/car/CarController.h"
#include "platform/car/TopViewCamera.h"
#include "platform/car/VehicleCamera.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The levels that end on a deck of the car park, won by the autopilot in the whole game: at the
// finish the chase camera and the overview have a clear line to the car (a cast from the car),
// so neither stands inside a deck or a pillar, nor over the deck above.
TEST(LevelFinishCameraTest, OnTheDecksTheCamerasSeeTheCar) {
    for (int level : {17, 22, 23}) {
        SCOPED_TRACE("level " + std::to_string(level));
        testing::HeadlessGame game;
        Engine& engine = game.engine;
        engine.store().set_int(keys::Level, level);
        engine.store().set_int(keys::Car, 0);
        ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
        for (int f = 0; f < 2; ++f) engine.frame(kFrame);
        GameObject* car = engine.scenes().find_with_tag("Player");
        ASSERT_TRUE(car);
        car->add<Autopilot>().route = LevelCatalogue::instance().level(level)->route;
        GameObject* panel = engine.scenes().find("LevelCompletePanel", true);
        for (int f = 0; f < 80 * 60 && !panel->active_self(); ++f) engine.frame(kFrame);
        ASSERT_TRUE(panel->active_self());
        for (int f = 0; f < 120; ++f) engine.frame(kFrame);

        auto seen_from = [&](const Transform& camera) {
            const glm::vec3 pivot = car->transform().position() + glm::vec3(0, 1.0f, 0);
            const glm::vec3 at = camera.position();
            return !game.physics.world()
                        .ray_cast(pivot, at, car->get<CarController>()->body())
                        .has_value();
        };
        const VehicleCamera* chase = engine.scenes().find_first<VehicleCamera>();
        ASSERT_TRUE(chase);
        EXPECT_TRUE(seen_from(chase->transform())) << "the chase camera";
        CameraChange* views = engine.scenes().find_first<CameraChange>();
        views->ChangeCamera();  // over the bonnet
        views->ChangeCamera();  // the overview
        for (int f = 0; f < 60; ++f) engine.frame(kFrame);
        const TopViewCamera* top = nullptr;
        for (GameObject* c : car->children()) {
            if (c->name() == "TopView") top = c->get<TopViewCamera>();
        }
        ASSERT_TRUE(top);
        EXPECT_TRUE(seen_from(top->transform())) << "the overview";
    }
}

}  // namespace
}  // namespace qv
