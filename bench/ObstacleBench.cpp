#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "Ratios.h"
#include "level/LevelFile.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/UiSystem.h"
#include "scenes/LevelBuilder.h"

namespace qv::bench {
namespace {

// Walks a kinematic block round a loop through the field of cones, as a pedestrian would: the
// one moving thing of the scene, entering and leaving hit volumes on the way.
class Walker : public Component {
public:
    float radius = 20.0f;  // metres
    void update() override {
        angle_ += 0.01f;
        transform().set_position({radius * std::cos(angle_), 0.85f, radius * std::sin(angle_)});
    }

private:
    float angle_ = 0.0f;
};

// A level of `cones` cones on a 2 m grid around the lot's centre, each with its hit volume, as
// the level builder makes them from a file.
LevelData cone_field(int cones) {
    LevelData d;
    d.number = 90;
    d.name = "cone field";
    d.goal = LevelData::Goal::Trigger;
    d.goal_at = {0, -300, 0};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cones))));
    for (int k = 0; k < cones; ++k) {
        LevelObstacle cone;
        cone.at = {(k % side - side / 2) * 2.0f + 1.0f, (k / side - side / 2) * 2.0f + 1.0f, 0};
        d.obstacles.push_back(cone);
    }
    return d;
}

// One headless frame of a scene with the ground, one walker and a level of `cones` obstacles,
// shown (`active`) or built but hidden, as the driving scene keeps its other levels.
void obstacle_frame(benchmark::State& state, bool active) {
    const int cones = static_cast<int>(state.range(0));
    Engine engine(SettingsStore::in_memory());
    AudioSettings silent;
    silent.silent = true;
    AudioSystem audio(engine, silent);
    PhysicsSystem physics(engine);
    UiSystem ui(engine);
    engine.add_system(ui);
    engine.scenes().register_scene("Field", [&](SceneBuild& b) {
        Scene& s = b.scene();
        GameObject& ground = s.create("Ground");
        ground.transform().local_position = {0, -0.5f, 0};
        ground.add<Collider>().size = {400, 1, 400};
        GameObject& walker = s.create("Walker");
        Collider& body = walker.add<Collider>();
        body.body = BodyType::kinematic;
        body.size = {0.5f, 1.7f, 0.4f};
        walker.add<Walker>();
        BuiltLevel level = build_level(s, cone_field(cones), LevelHud{});
        level.group->set_active(active);
    });
    engine.scenes().load_now("Field");
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    engine.scenes().unload_all();
}

void BM_ObstacleFrame(benchmark::State& state) {
    obstacle_frame(state, true);
}
void BM_HiddenObstacleFrame(benchmark::State& state) {
    obstacle_frame(state, false);
}
BENCHMARK(BM_ObstacleFrame)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiddenObstacleFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

RegisterRatio ratio10{{"headless frame, 10 obstacles vs none", "BM_ObstacleFrame/10",
                       "BM_ObstacleFrame/0", "about 1x"}};
RegisterRatio ratio100{{"headless frame, 100 obstacles vs none", "BM_ObstacleFrame/100",
                        "BM_ObstacleFrame/0", "about 1x"}};
RegisterRatio ratio1000{{"headless frame, 1000 obstacles vs none", "BM_ObstacleFrame/1000",
                         "BM_ObstacleFrame/0", "under 2x"}};
RegisterRatio ratio5000{{"headless frame, 5000 obstacles vs none", "BM_ObstacleFrame/5000",
                         "BM_ObstacleFrame/0", "under 2x"}};
RegisterRatio hidden5000{{"headless frame, 5000 hidden obstacles vs none",
                          "BM_HiddenObstacleFrame/5000", "BM_ObstacleFrame/0", "about 1x"}};

// Unloading a scene of plain static colliders: the time per collider stays the same however
// many there are when removal does not search.
void unload_colliders(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine(SettingsStore::in_memory());
    PhysicsSystem physics(engine);
    engine.scenes().register_scene("Cones", [count](SceneBuild& b) {
        for (int k = 0; k < count; ++k) {
            GameObject& o = b.scene().create("Cone");
            o.transform().local_position = {(k % 200) * 2.0f, 0.4f, (k / 200) * 2.0f};
            o.add<Collider>().size = {0.5f, 0.75f, 0.5f};
        }
    });
    engine.scenes().register_scene("Empty", [](SceneBuild&) {});
    double load_s = 0, frame_s = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t0 = std::chrono::steady_clock::now();
        engine.scenes().load_now("Cones");
        auto t1 = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60.0);
        auto t2 = std::chrono::steady_clock::now();
        load_s += std::chrono::duration<double>(t1 - t0).count();
        frame_s += std::chrono::duration<double>(t2 - t1).count();
        state.ResumeTiming();
        engine.scenes().load_now("Empty");
    }
    state.counters["load_ms"] = 1000 * load_s / state.iterations();
    state.counters["frame_ms"] = 1000 * frame_s / state.iterations();
}
void BM_UnloadColliders(benchmark::State& state) {
    unload_colliders(state);
}
BENCHMARK(BM_UnloadColliders)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

RegisterRatio unload{{"unload, 40000 colliders vs 4000", "BM_UnloadColliders/40000",
                      "BM_UnloadColliders/4000", "about 10x (linear)"}};

}  // namespace
}  // namespace qv::bench
