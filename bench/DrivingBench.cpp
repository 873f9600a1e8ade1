/*
 * Times a frame of the driving scene without a window, at two levels, beside a step of a nearly
 * empty physics world. The scene goes through the assembled engine, with the car given a fixed
 * input so that it keeps moving. The bare world uses PhysicsWorld directly and shows what a
 * minimal step costs.
 */
#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "launch/AssembledEngine.h"
#include "platform/app/Engine.h"
#include "platform/car/CarController.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/GameScenes.h"
#include "state/SaveKeys.h"

namespace qv::bench {
namespace {

// One headless frame of the driving scene with the car on the move: logic, physics, triggers.
void driving_frame(benchmark::State& state, int level) {
    // No window or renderer is set here, and the audio is silent, so neither a display nor a sound
    // device is asked for.
    EngineParts silent;
    silent.audio.silent = true;
    AssembledEngine parts(std::move(silent));
    Engine& engine = parts.engine();
    register_game_scenes(engine);
    // Level and car are stored before the load, since building the scene can only see what the
    // store already holds.
    engine.store().set_int(keys::Level, level);
    engine.store().set_int(keys::Car, 0);
    engine.scenes().load_now("NewMainScene");
    // Five frames let the freshly loaded scene settle before the car is looked up and timing
    // starts.
    for (int i = 0; i < 5; ++i) engine.frame(1.0 / 60.0);
    GameObject* car = engine.scenes().find_with_tag("Player");
    if (!car) {
        state.SkipWithError("no car in the driving scene");
        return;
    }
    // Round and round at a parking pace.
    car->get<CarController>()->held_input = DriveInput{0.35f, 0.0f, 0.6f, false};
    for (auto _ : state) engine.frame(1.0 / 60.0);
    // Unloads while the engine is still whole; parts is destroyed only when the function returns.
    engine.scenes().unload_all();
}

void BM_DrivingFrameLevel1(benchmark::State& state) {
    driving_frame(state, 1);
}
void BM_DrivingFrameLevel12(benchmark::State& state) {
    driving_frame(state, 12);
}
BENCHMARK(BM_DrivingFrameLevel1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrivingFrameLevel12)->Unit(benchmark::kMicrosecond);

// A bare physics world: ground and one falling box, one 1/60 s step in 1/120 s substeps.
void BM_BareWorldStep(benchmark::State& state) {
    PhysicsWorld world;
    BodySettings ground;
    ground.parts.push_back(ShapePart{});
    ground.parts[0].shape = Shape::box({100, 0.5f, 100});
    ground.position = {0, -0.5f, 0};
    world.add_body(ground);
    BodySettings box;
    box.type = BodyType::dynamic;
    box.mass = 1000;
    // Once at rest the box could otherwise fall asleep, and later iterations would time a world
    // with nothing to simulate.
    box.can_sleep = false;
    box.parts.push_back(ShapePart{});
    box.parts[0].shape = Shape::box({1, 0.5f, 2});
    box.position = {0, 2, 0};
    world.add_body(box);
    // Each iteration makes two substeps. The world is carried on from one to the next, so the fall
    // takes up only the first of them and the rest time a box in contact with the ground.
    for (auto _ : state) world.step(1.0f / 60.0f, 1.0f / 120.0f);
}
BENCHMARK(BM_BareWorldStep)->Unit(benchmark::kMicrosecond);

// The aim here is a time, not a ratio: read it against the first microsecond figure on the printed
// line, where 400 us meets it and 600 us does not.
RegisterRatio level1{{"driving frame, level 1 vs bare world step", "BM_DrivingFrameLevel1",
                      "BM_BareWorldStep", "frame under 0.5 ms"}};
RegisterRatio level12{{"driving frame, level 12 vs bare world step", "BM_DrivingFrameLevel12",
                       "BM_BareWorldStep", "frame under 0.5 ms"}};

}  // namespace
}  // namespace qv::bench
