#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Ratios.h"
#include "launch/AssembledEngine.h"
#include "level/LevelFile.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "scenes/LevelBuilder.h"

namespace qv::bench {
namespace {

// Walks a kinematic block round a loop through the field of cones, as a pedestrian would: the
// one moving thing of the scene, entering and leaving hit volumes on the way.
class Walker : public Component {
public:
    float radius = 20.0f;  // metres
    float angle = 0.0f;    // radians round the loop
    void update() override {
        angle += 0.01f;
        transform().set_position({radius * std::cos(angle), 0.85f, radius * std::sin(angle)});
    }
};

// A level of `cones` cones on a 2 m grid around the lot's centre, each with its hit volume, as
// the level builder makes them from a file. A lane 3 m wide is left clear round the 20 m loop the
// first walker takes, as a level leaves the car its way: what it costs to pass them is then the
// cones' own cost, not that of touching them.
LevelData cone_field(int cones) {
    LevelData d;
    d.number = 90;
    d.name = "cone field";
    d.goal = LevelData::Goal::Trigger;
    d.goal_at = {0, -300, 0};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cones) + 120.0)));
    for (int k = 0; static_cast<int>(d.obstacles.size()) < cones; ++k) {
        LevelObstacle cone;
        cone.at = {(k % side - side / 2) * 2.0f + 1.0f, (k / side - side / 2) * 2.0f + 1.0f, 0};
        if (std::abs(std::hypot(cone.at.x, cone.at.z) - 20.0f) < 1.6f) continue;
        d.obstacles.push_back(cone);
    }
    return d;
}

// One headless frame of a scene with the ground, `walkers` walkers and a level of `cones`
// obstacles, shown (`active`) or built but hidden, as the driving scene keeps its other levels.
void obstacle_frame(benchmark::State& state, int cones, int walkers, bool active) {
    EngineParts silent;
    silent.audio.silent = true;
    AssembledEngine parts(std::move(silent));
    Engine& engine = parts.engine();
    engine.scenes().register_scene("Field", [&](SceneBuild& b) {
        Scene& s = b.scene();
        GameObject& ground = s.create("Ground");
        ground.transform().local_position = {0, -0.5f, 0};
        ground.add<Collider>().size = {400, 1, 400};
        for (int k = 0; k < walkers; ++k) {
            GameObject& walker = s.create("Walker");
            Collider& body = walker.add<Collider>();
            body.body = BodyType::kinematic;
            body.size = {0.5f, 1.7f, 0.4f};
            Walker& w = walker.add<Walker>();
            // The first on the 20 m loop, the others spread over loops 3 to 31 m across.
            w.radius = k == 0 ? 20.0f : 3.0f + static_cast<float>(k % 20) * 1.5f;
            w.angle = static_cast<float>(k) * 2.4f;
        }
        BuiltLevel level = build_level(s, cone_field(cones), LevelHud{});
        level.group->set_active(active);
    });
    engine.scenes().load_now("Field");
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    engine.scenes().unload_all();
}

void BM_ObstacleFrame(benchmark::State& state) {
    obstacle_frame(state, static_cast<int>(state.range(0)), 1, true);
}
void BM_HiddenObstacleFrame(benchmark::State& state) {
    obstacle_frame(state, static_cast<int>(state.range(0)), 1, false);
}
// Among 1,000 cones, the frame grows with the things that move.
void BM_WalkersFrame(benchmark::State& state) {
    obstacle_frame(state, 1000, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_ObstacleFrame)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HiddenObstacleFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkersFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

RegisterRatio ratio10{{"headless frame, 10 obstacles vs none", "BM_ObstacleFrame/10",
                       "BM_ObstacleFrame/0", "about 1x"}};
RegisterRatio ratio100{{"headless frame, 100 obstacles vs none", "BM_ObstacleFrame/100",
                        "BM_ObstacleFrame/0", "about 1x"}};
RegisterRatio ratio1000{{"headless frame, 1000 obstacles vs none", "BM_ObstacleFrame/1000",
                         "BM_ObstacleFrame/0", "under 2x"}};
RegisterRatio ratio5000{{"headless frame, 5000 obstacles vs none", "BM_ObstacleFrame/5000",
                         "BM_ObstacleFrame/0", "under 2x"}};
RegisterRatio walkers{{"headless frame, 100 walkers vs 10", "BM_WalkersFrame/100",
                       "BM_WalkersFrame/10", "10x or less (linear)"}};
RegisterRatio hidden5000{{"headless frame, 5000 hidden obstacles vs none",
                          "BM_HiddenObstacleFrame/5000", "BM_ObstacleFrame/0", "about 1x"}};

// Reads through a buffer twice the size of the processor's largest cache, so what was there
// before (a level just built) has to come from memory again.
void flush_caches() {
    static const std::size_t bytes = [] {
        std::size_t largest = 32u << 20;
        for (const auto& c : benchmark::CPUInfo::Get().caches)
            largest = std::max<std::size_t>(largest, static_cast<std::size_t>(c.size));
        return largest * 2;
    }();
    static std::vector<unsigned char> sweep(bytes, 1);
    unsigned sum = 0;
    for (std::size_t i = 0; i < sweep.size(); i += 64) sum += sweep[i]++;
    benchmark::DoNotOptimize(sum);
}

// Unloading a level of cones as the level builder makes them, meshes, hit volumes and all, up to
// the physics letting go of the last of them (System::scene_released). No removal searches, and
// the scene's objects and the world's bodies go back to pools freed together. Just built, 4,000
// cones' worth stays in the processor's caches and 40,000 do not; a level a player leaves has
// long left them whatever its size, so the cold run (`cold:1`) is the one to compare sizes by.
void BM_UnloadConeLevel(benchmark::State& state) {
    const int cones = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    EngineParts silent;
    silent.audio.silent = true;
    AssembledEngine parts(std::move(silent));
    Engine& engine = parts.engine();
    engine.scenes().register_scene("Cones", [cones](SceneBuild& b) {
        build_level(b.scene(), cone_field(cones), LevelHud{}).group->set_active(true);
    });
    engine.scenes().register_scene("Empty", [](SceneBuild&) {});
    for (auto _ : state) {
        state.PauseTiming();
        engine.scenes().load_now("Cones");
        engine.frame(1.0 / 60.0);
        engine.frame(1.0 / 60.0);
        if (cold) flush_caches();
        state.ResumeTiming();
        engine.scenes().load_now("Empty");
    }
}
BENCHMARK(BM_UnloadConeLevel)
    ->ArgNames({"cones", "cold"})
    ->Args({4000, 0})
    ->Args({40000, 0})
    ->Args({4000, 1})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond);

RegisterRatio unload_level{{"unload, level of 40000 cones vs 4000, from memory",
                            "BM_UnloadConeLevel/cones:40000/cold:1",
                            "BM_UnloadConeLevel/cones:4000/cold:1", "about 10x (linear)"}};
RegisterRatio unload_level_hot{{"unload, level of 40000 cones vs 4000, just built",
                                "BM_UnloadConeLevel/cones:40000/cold:0",
                                "BM_UnloadConeLevel/cones:4000/cold:0", "for reference"}};

}  // namespace
}  // namespace qv::bench
