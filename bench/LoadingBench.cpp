#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "BenchWindow.h"
#include "Ratios.h"
#include "launch/AssembledEngine.h"
#include "platform/app/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"
#include "scenes/GameScenes.h"
#include "state/SaveKeys.h"

// The longest frames a player sees while the game gets its shaders ready: the main menu's
// loading screen of a fresh renderer (not one shader built), and the first second of a level
// after it, once the level's own cover has lifted. Each figure is the longest single frame,
// wall time, in a 1280x720 window.
// The driver's own disk cache of shaders is switched off, as on a first start; other window
// benchmarks run before this one in the same process may still have left it warm, so run it on
// its own (--benchmark_filter=Loading) for that figure.

namespace qv::bench {
namespace {

struct FreshScreen {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AssembledEngine> parts;
    RenderSystem* render = nullptr;
    std::string error;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();

    FreshScreen() {
        window = Window::create(bench_window(), &error);
        if (window) renderer = Renderer::create({}, &error);
        if (!renderer) return;
        parts = std::make_unique<AssembledEngine>(
            EngineParts{nullptr, AudioSettings{}, window.get(), renderer.get()});
        render = parts->render();
        register_game_scenes(engine());
    }
    ~FreshScreen() {
        if (window) window->make_current();
        parts.reset();
        renderer.reset();
    }
    Engine& engine() { return parts->engine(); }
    // One frame as the game's loop runs it; its wall time in seconds.
    double frame() {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        const double dt = std::chrono::duration<double>(start - last).count();
        engine().frame(std::clamp(dt, 1e-4, 0.1));
        last = clock::now();
        return std::chrono::duration<double>(last - start).count();
    }
    // Frames until the main menu's loading screen lifts; the longest of them.
    double through_loading_screen() {
        engine().scenes().load_now("MainMenu");
        double longest = 0.0;
        GameObject* screen = engine().scenes().find("mainloading", true);
        for (int i = 0; i < 5000 && screen && (i < 2 || screen->active_self()); ++i)
            longest = std::max(longest, frame());
        return longest;
    }
};

// The driver's shader cache off while one of these runs, as on a first start; back as it was
// after, so that later benchmarks, and the programs they start, find it as the player does.
class ShaderCacheOff {
public:
    ShaderCacheOff() {
        if (const char* v = std::getenv(kName)) previous_ = v;
        setenv(kName, "true", 1);
    }
    ~ShaderCacheOff() {
        if (previous_) {
            setenv(kName, previous_->c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }
    ShaderCacheOff(const ShaderCacheOff&) = delete;
    ShaderCacheOff& operator=(const ShaderCacheOff&) = delete;

private:
    static constexpr const char* kName = "MESA_SHADER_CACHE_DISABLE";
    std::optional<std::string> previous_;
};

void BM_LoadingScreenLongestFrame(benchmark::State& state) {
    if (skip_without_display(state)) return;
    const ShaderCacheOff cache_off;
    for (auto _ : state) {
        FreshScreen s;
        if (!s.render) {
            state.SkipWithError(("cannot open the window: " + s.error).c_str());
            return;
        }
        state.SetIterationTime(s.through_loading_screen());
    }
}
BENCHMARK(BM_LoadingScreenLongestFrame)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LevelFirstSecondLongestFrame(benchmark::State& state) {
    if (skip_without_display(state)) return;
    const ShaderCacheOff cache_off;
    double covered_longest = 0.0, covered_frames = 0.0;
    for (auto _ : state) {
        FreshScreen s;
        if (!s.render) {
            state.SkipWithError(("cannot open the window: " + s.error).c_str());
            return;
        }
        s.through_loading_screen();
        s.engine().store().set_int(keys::Level, static_cast<int>(state.range(0)));
        s.engine().store().set_int(keys::Car, 0);
        s.engine().scenes().load_now("NewMainScene");
        // Behind the cover the level's shaders get ready; what counts is the first second after.
        GameObject* cover = s.engine().scenes().find("ReadyCover", true);
        for (int i = 0; i < 600 && cover && cover->active_self(); ++i) {
            covered_longest = std::max(covered_longest, s.frame());
            ++covered_frames;
        }
        double longest = 0.0;
        for (int i = 0; i < 60; ++i) longest = std::max(longest, s.frame());
        state.SetIterationTime(longest);
    }
    state.counters["covered_longest_ms"] = covered_longest * 1000.0;
    state.counters["covered_frames"] =
        benchmark::Counter(covered_frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelFirstSecondLongestFrame)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(15)  // a night level: lamps
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

constexpr const char* kQuad = "BM_BareLitQuad/real_time";
RegisterRatio loading_ratios[] = {
    {{"longest loading-screen frame vs bare lit quad",
      "BM_LoadingScreenLongestFrame/iterations:2/manual_time", kQuad, "for reference"}},
    {{"longest frame of level 1's first second vs bare lit quad",
      "BM_LevelFirstSecondLongestFrame/level:1/iterations:2/manual_time", kQuad, "for reference"}},
};

}  // namespace
}  // namespace qv::bench
