#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BareLitQuad.h"
#include "BenchWindow.h"
#include "Ratios.h"
#include "launch/AssembledEngine.h"
#include "level/Autopilot.h"
#include "level/LevelCatalogue.h"
#include "platform/app/Engine.h"
#include "platform/car/CarController.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "scenes/GameScenes.h"
#include "state/SaveKeys.h"

extern char** environ;

// Drawing benchmarks in a real window. They need a display (xvfb-run gives one); without one,
// as under ctest, each reports that and is skipped. GL work runs on the driver's own threads
// (llvmpipe renders with several), so every case here is timed in wall-clock time.

namespace qv::bench {
namespace {

// The game's screen as the launcher composes it, made once per process: the scene assets keep
// the GPU handles of the first renderer that drew them, so that renderer must serve every run.
struct GameScreen {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AssembledEngine> parts;
    RenderSystem* render = nullptr;
    std::string error;

    Engine& engine() { return parts->engine(); }
    ~GameScreen() {
        // Other benchmarks' windows leave no context current; the renderer's objects need its own.
        if (window) window->make_current();
        parts.reset();
        renderer.reset();
    }
};

GameScreen& game_screen() {
    static const std::unique_ptr<GameScreen> screen = [] {
        auto s = std::make_unique<GameScreen>();
        s->window = Window::create(bench_window(), &s->error);
        if (s->window) s->renderer = Renderer::create({}, &s->error);
        if (!s->renderer) return s;
        s->parts = std::make_unique<AssembledEngine>(
            EngineParts{nullptr, AudioSettings{}, s->window.get(), s->renderer.get()});
        s->render = s->parts->render();
        register_game_scenes(s->engine());
        s->engine().scenes().load_now("Sandbox");
        // The first frames upload meshes, textures and glyphs; measure the steady state.
        for (int i = 0; i < 10; ++i) s->engine().frame(1.0 / 60.0);
        return s;
    }();
    return *screen;
}

GameScreen* ready_screen(benchmark::State& state) {
    if (skip_without_display(state)) return nullptr;
    GameScreen& s = game_screen();
    if (!s.render) {
        state.SkipWithError(("cannot open the window: " + s.error).c_str());
        return nullptr;
    }
    s.window->make_current();
    return &s;
}

// One frame of the sandbox at 1280x720: update, draw and swap, as the game's loop runs it.
void BM_SandboxFrame(benchmark::State& state) {
    GameScreen* s = ready_screen(state);
    if (!s) return;
    for (auto _ : state) s->engine().frame(1.0 / 60.0);
    state.counters["draw_calls"] = s->renderer->stats().draw_calls;
}
BENCHMARK(BM_SandboxFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// CPU time of every thread of the process (the driver's rasterizer threads included), in
// seconds. Summed over a frame's work it says what the frame costs however many cores share it:
// on two cores the frame takes at least half of it.
double process_cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto secs = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

class ProcessCpu {
public:
    ProcessCpu() : start_(process_cpu_seconds()) {}
    void report(benchmark::State& state) const {
        if (state.iterations() == 0) return;
        state.counters["cpu_ms"] =
            (process_cpu_seconds() - start_) * 1000.0 / static_cast<double>(state.iterations());
    }

private:
    double start_;
};

// The bare lit quad in its own window, made once, for the level frames to draw beside theirs.
BareLitQuad* quad_beside(std::string* error) {
    static const std::unique_ptr<BareLitQuad> quad = BareLitQuad::create(error);
    return quad.get();
}

// Each level frame is one 1/60 s step of game time, the game's real pace, however fast the
// machine draws: the car moves every frame, so its shadow is redrawn every frame, as in play. (An
// unpaced loop on elapsed time steps the physics on only a third of the frames at 250 a second,
// and measured a lighter frame than a player ever sees.)
constexpr double kStep = 1.0 / 60.0;
// Frames measured: 8 s of the level's route, driven by the autopilot from its start, after 2 s
// of it to settle the first uploads. Level 1's route, the shortest, takes 12.5 s to the panel.
constexpr int kSettleFrames = 120;
constexpr int kLevelFrames = 480;

// A level frame's name as the library prints it.
std::string level_frame(int level, GraphicsQuality quality, bool beside) {
    char name[128];
    std::snprintf(name, sizeof name,
                  "BM_LevelFrame/level:%d/quality:%d/beside:%d/iterations:%d/manual_time", level,
                  int(quality), beside ? 1 : 0, kLevelFrames);
    return name;
}

std::string level_scale(int percent) {
    return "BM_LevelScale/percent:" + std::to_string(percent) + "/iterations:" +
           std::to_string(kLevelFrames) + "/manual_time";
}

// The level from its start, the autopilot driving its route: the car, or null.
GameObject* drive_level(GameScreen& s, int level) {
    s.engine().store().set_int(keys::Level, level);
    s.engine().store().set_int(keys::Car, 0);
    s.engine().scenes().load_now("NewMainScene");
    s.engine().frame(kStep);
    GameObject* car = s.engine().scenes().find_with_tag("Player");
    const LevelData* data = LevelCatalogue::instance().level(level);
    if (!car || !data) return nullptr;
    Autopilot& pilot = car->add<Autopilot>();
    pilot.set_enabled(true);
    pilot.route = data->route;
    return car;
}

// One windowed frame of a level at 1280x720 at the quality given, the autopilot driving the
// level's route: update, physics, draw and swap. With `beside`, the bare lit quad draws one
// frame in its own window after each: `vs_quad` is the ratio of the two over the same seconds,
// which a shared, busy machine slows alike. Without, the level's frames run alone, as the quad's
// own benchmark does.
void BM_LevelFrame(benchmark::State& state) {
    GameScreen* s = ready_screen(state);
    if (!s) return;
    const int level = static_cast<int>(state.range(0));
    const auto quality = static_cast<GraphicsQuality>(state.range(1));
    const bool beside = state.range(2) != 0;
    std::string error;
    BareLitQuad* quad = beside ? quad_beside(&error) : nullptr;
    if (beside && !quad) {
        state.SkipWithError(("cannot open the quad's window: " + error).c_str());
        return;
    }
    s->window->make_current();
    s->engine().app().graphics_quality = quality;
    using clock = std::chrono::steady_clock;
    if (quality == GraphicsQuality::Auto) {
        // Time for three decisions of the scale, which moves on real seconds; then the level
        // again from its start.
        if (!drive_level(*s, level)) {
            state.SkipWithError("no car or route in the driving scene");
            return;
        }
        for (const auto end = clock::now() + std::chrono::seconds(7); clock::now() < end;)
            s->engine().frame(kStep);
    }
    if (!drive_level(*s, level)) {
        state.SkipWithError("no car or route in the driving scene");
        return;
    }
    for (int i = 0; i < kSettleFrames; ++i) s->engine().frame(kStep);
    clock::duration game{}, floor{};
    double cpu = 0.0;
    int shadow_passes = 0, draw_calls = 0;
    for (auto _ : state) {
        s->window->make_current();
        const double c0 = process_cpu_seconds();
        const auto t0 = clock::now();
        s->engine().frame(kStep);
        const auto t1 = clock::now();
        cpu += process_cpu_seconds() - c0;
        shadow_passes += s->renderer->stats().shadow_passes;
        draw_calls += s->renderer->stats().draw_calls;
        if (quad) quad->frame();
        const auto t2 = clock::now();
        game += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    s->window->make_current();
    const double n = std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["cpu_ms"] = cpu * 1000.0 / n;
    if (quad) {
        state.counters["quad_ms"] = std::chrono::duration<double, std::milli>(floor).count() / n;
        state.counters["vs_quad"] = floor.count() > 0 ? static_cast<double>(game.count()) /
                                                            static_cast<double>(floor.count())
                                                      : 0.0;
    }
    state.counters["scale"] = s->render->scene_scale();
    // Per frame, the shadow passes' draws included.
    state.counters["draw_calls"] = draw_calls / n;
    state.counters["shadow_passes"] = shadow_passes / n;
    s->engine().app().graphics_quality = GraphicsQuality::High;
}
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"level", "quality", "beside"})
    ->Args({1, int(GraphicsQuality::High), 1})
    ->Args({11, int(GraphicsQuality::High), 1})
    ->Args({13, int(GraphicsQuality::High), 1})  // in and up the car park building
    ->Args({11, int(GraphicsQuality::High), 0})
    ->Args({11, int(GraphicsQuality::Auto), 0})
    ->Args({11, int(GraphicsQuality::Low), 0})
    ->Args({11, int(GraphicsQuality::Low), 1})
    ->Iterations(kLevelFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Level 11's route driven at 1/60 s steps: the settling frames, then the measured ones, each
// frame's own time. False (the benchmark skipped) where the level has no car or route.
bool time_level_11(benchmark::State& state, GameScreen& s) {
    if (!drive_level(s, 11)) {
        state.SkipWithError("no car or route in the driving scene");
        return false;
    }
    for (int i = 0; i < kSettleFrames; ++i) s.engine().frame(kStep);
    const ProcessCpu cpu;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = clock::now();
        s.engine().frame(kStep);
        state.SetIterationTime(std::chrono::duration<double>(clock::now() - t0).count());
    }
    cpu.report(state);
    return true;
}

// The level 11 frame at High's picture drawn at a fixed scale of the window (percent): the table
// Auto's choice of scale stands on. Below full the picture costs a clear and a scaling pass of
// the whole window besides its pixels.
void BM_LevelScale(benchmark::State& state) {
    GameScreen* s = ready_screen(state);
    if (!s) return;
    s->engine().app().graphics_quality = GraphicsQuality::High;
    s->render->fixed_scale = static_cast<float>(state.range(0)) / 100.0f;
    if (!time_level_11(state, *s)) return;
    state.counters["scale"] = s->render->scene_scale();
    s->render->fixed_scale = 0.0f;
}
BENCHMARK(BM_LevelScale)
    ->ArgName("percent")
    ->DenseRange(50, 100, 10)
    ->Iterations(kLevelFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The edge filter's cost: the level 11 frame at High with its edges smoothed (1) and left hard
// (0), the two runs one after the other, so a busy machine slows both alike.
void BM_EdgeFilter(benchmark::State& state) {
    GameScreen* s = ready_screen(state);
    if (!s) return;
    s->engine().app().graphics_quality = GraphicsQuality::High;
    s->render->hard_edges = state.range(0) == 0;
    if (!time_level_11(state, *s)) return;
    s->render->hard_edges = false;
}
BENCHMARK(BM_EdgeFilter)
    ->ArgName("filter")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kLevelFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor of the level frames: one full-screen lit, textured, fogged quad in its own window.
void BM_BareLitQuad(benchmark::State& state) {
    if (skip_without_display(state)) return;
    std::string error;
    auto quad = BareLitQuad::create(&error);
    if (!quad) {
        state.SkipWithError(("cannot open the window: " + error).c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) quad->frame();
    const ProcessCpu cpu;
    for (auto _ : state) quad->frame();
    cpu.report(state);
}
BENCHMARK(BM_BareLitQuad)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor under any frame in the same window: clear and swap only.
void BM_BareClearSwap(benchmark::State& state) {
    GameScreen* s = ready_screen(state);
    if (!s) return;
    for (auto _ : state) {
        const glm::ivec2 size = s->window->drawable_size();
        s->renderer->begin_frame(size.x, size.y);
        s->renderer->end_frame();
        s->window->swap();
    }
}
BENCHMARK(BM_BareClearSwap)->UseRealTime()->Unit(benchmark::kMillisecond);

// What a bare program does from its start: a window, one cleared frame, and out. Returns the
// process exit code.
int open_window_and_draw_one_frame() {
    std::string error;
    auto window = Window::create(bench_window(), &error);
    if (!window) return 3;
    auto renderer = Renderer::create({}, &error);
    if (!renderer) return 4;
    const glm::ivec2 size = window->drawable_size();
    renderer->begin_frame(size.x, size.y);
    renderer->end_frame();
    window->swap();
    renderer.reset();  // before its window: the GL objects die with the context
    return 0;
}

std::filesystem::path own_binary() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

// The game next to this binary in the build tree (bench/ and src/ are siblings), unless
// QV_GAME_BINARY names another.
std::filesystem::path game_binary() {
    if (const char* p = std::getenv("QV_GAME_BINARY")) return p;
    return own_binary().parent_path().parent_path() / "src" / "quorvale";
}

// Runs a program to its end with its output thrown away; its exit code, or -1 when it could not
// start or was killed.
int run_process(const std::filesystem::path& program, const std::vector<std::string>& args,
                char** env) {
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Process start to first drawn frame of the real game (its main menu's loading screen), and out
// again.
void BM_GameStartToFirstFrame(benchmark::State& state) {
    if (skip_without_display(state)) return;
    const std::filesystem::path game = game_binary();
    if (!std::filesystem::exists(game)) {
        state.SkipWithError(
            ("no game binary at " + game.string() + " (build target quorvale)").c_str());
        return;
    }
    const auto data =
        std::filesystem::temp_directory_path() / ("qv-bench-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    // Windowed, the first scene, one frame, then out: the game's own way of starting and
    // stopping.
    std::vector<std::string> args = {"--frames", "1"};
    args.insert(args.end(), {"--data-dir", data.string()});
    for (auto _ : state) {
        const int code = run_process(game, args, environ);
        if (code != 0) {
            state.SkipWithError(("the game exited with " + std::to_string(code)).c_str());
            break;
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameStartToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same for the bare program next to this binary (bench/bare/bare_start.cpp).
void BM_BareProgramStartToFirstFrame(benchmark::State& state) {
    if (skip_without_display(state)) return;
    const std::filesystem::path bare = own_binary().parent_path() / "quorvale_bare_start";
    if (!std::filesystem::exists(bare)) {
        state.SkipWithError(("no bare program at " + bare.string()).c_str());
        return;
    }
    for (auto _ : state) {
        const int code = run_process(bare, {}, environ);
        if (code != 0) {
            state.SkipWithError(("the bare program exited with " + std::to_string(code)).c_str());
            break;
        }
    }
}
BENCHMARK(BM_BareProgramStartToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// The game's start and the bare program's in turn, so that both meet the same moment of a busy
// machine: `vs_bare` is the ratio of their sums.
void BM_GameStartBesideBare(benchmark::State& state) {
    if (skip_without_display(state)) return;
    const std::filesystem::path game = game_binary();
    const std::filesystem::path bare = own_binary().parent_path() / "quorvale_bare_start";
    if (!std::filesystem::exists(game) || !std::filesystem::exists(bare)) {
        state.SkipWithError("needs the game (target quorvale) and the bare program beside this");
        return;
    }
    const auto data =
        std::filesystem::temp_directory_path() / ("qv-bench-pair-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    const std::vector<std::string> args = {"--frames", "1", "--data-dir", data.string()};
    using clock = std::chrono::steady_clock;
    clock::duration game_time{}, bare_time{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        const int game_code = run_process(game, args, environ);
        const auto t1 = clock::now();
        const int bare_code = run_process(bare, {}, environ);
        const auto t2 = clock::now();
        if (game_code != 0 || bare_code != 0) {
            state.SkipWithError("the game or the bare program failed");
            break;
        }
        game_time += t1 - t0;
        bare_time += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    std::filesystem::remove_all(data);
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare_time).count() /
                                std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["vs_bare"] = bare_time.count() > 0 ? static_cast<double>(game_time.count()) /
                                                            static_cast<double>(bare_time.count())
                                                      : 0.0;
}
BENCHMARK(BM_GameStartBesideBare)->MinTime(3.0)->UseManualTime()->Unit(benchmark::kMillisecond);

// The bare start without a process around it: what the window and GL context alone cost.
void BM_BareWindowInProcess(benchmark::State& state) {
    if (skip_without_display(state)) return;
    for (auto _ : state) {
        if (open_window_and_draw_one_frame() != 0) {
            state.SkipWithError("cannot open the window");
            break;
        }
    }
}
BENCHMARK(BM_BareWindowInProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

RegisterRatio frame_ratio{{"sandbox frame vs bare clear+swap", "BM_SandboxFrame/real_time",
                           "BM_BareClearSwap/real_time", "for reference"}};
constexpr const char* kQuad = "BM_BareLitQuad/real_time";
constexpr GraphicsQuality kHigh = GraphicsQuality::High;
RegisterRatio level_ratios[] = {
    {{"level 11 frame, High vs bare lit quad, each alone", level_frame(11, kHigh, false), kQuad,
      "under 1.5x"}},
    {{"level 11 frame, Auto, alone", level_frame(11, GraphicsQuality::Auto, false), kQuad,
      "12 ms or less on two cores"}},
    {{"level 11 frame, Low vs High, each alone", level_frame(11, GraphicsQuality::Low, false),
      level_frame(11, kHigh, false), "0.7x or less"}},
    {{"level 11 at 80% scale vs full", level_scale(80), level_scale(100), "under 1x"}},
    {{"level 11 at 70% scale vs full", level_scale(70), level_scale(100), "under 1x"}},
    {{"level 11 at 50% scale vs full", level_scale(50), level_scale(100), "under 1x"}},
    {{"level 11 at High, edge filter on vs off", "BM_EdgeFilter/filter:1/iterations:480/manual_time",
      "BM_EdgeFilter/filter:0/iterations:480/manual_time", "for reference"}},
};
// The same frames, each against a quad frame drawn right after it: steadier on a busy machine.
RegisterRatio paired_ratios[] = {
    {{"level 1 frame, High vs quad beside it", level_frame(1, kHigh, true), "the bare lit quad",
      "under 1.5x", "vs_quad"}},
    {{"level 11 frame, High vs quad beside it", level_frame(11, kHigh, true), "the bare lit quad",
      "under 1.5x", "vs_quad"}},
    {{"level 13 frame, High vs quad beside it", level_frame(13, kHigh, true), "the bare lit quad",
      "under 1.5x", "vs_quad"}},
    {{"level 11 frame, Low vs quad beside it", level_frame(11, GraphicsQuality::Low, true),
      "the bare lit quad", "for reference", "vs_quad"}},
};
RegisterRatio start_ratio{{"game start to first frame vs bare program",
                           "BM_GameStartToFirstFrame/real_time",
                           "BM_BareProgramStartToFirstFrame/real_time", "under 1.5x"}};
RegisterRatio start_paired_ratio{{"game start vs bare program in turn with it",
                                  "BM_GameStartBesideBare/min_time:3.000/manual_time",
                                  "the bare program", "under 1.5x", "vs_bare"}};
RegisterRatio start_in_process_ratio{{"game start vs bare window in-process",
                                      "BM_GameStartToFirstFrame/real_time",
                                      "BM_BareWindowInProcess/real_time", "for reference"}};

}  // namespace
}  // namespace qv::bench
