#include "platform/app/launch/Launcher.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <thread>

#include "platform/app/AssetFolder.h"
#include "platform/app/Console.h"
#include "platform/app/Engine.h"
#include "platform/app/launch/DesktopInput.h"
#include "platform/app/launch/DesktopServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/DebugShapes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiConsole.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/CarController.h"

namespace qv {

namespace {

constexpr const char* kFirstScene = "MainMenu";
constexpr const char* kSaveFileName = "progress.db";

std::unique_ptr<Engine> make_engine(const std::string& dir, std::string* notice) {
    auto store = SettingsStore::open(std::filesystem::path(dir) / kSaveFileName, notice);
    auto engine = std::make_unique<Engine>(std::move(store));
    engine->store().set_reporter([e = engine.get()](const std::string& m) {
        e->log().write(m);
        std::fprintf(stderr, "quorvale: %s\n", m.c_str());
    });
    return engine;
}

// The window and what draws into it; absent when headless.
struct Screen {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<DesktopInput> input;
};

// The window and its renderer: what needs nothing of the game.
bool open_window(Screen& screen) {
    std::string error;
    screen.window = Window::create(WindowSettings{}, &error);
    if (screen.window) screen.renderer = Renderer::create(RendererSettings{}, &error);
    if (!screen.window || !screen.renderer) {
        std::fprintf(stderr, "quorvale: cannot open the game window: %s\n", error.c_str());
        return false;
    }
    return true;
}

// What draws the game into the open window and reads its input.
void attach_screen(Engine& engine, UiSystem& ui, DesktopServices& services,
                   const std::string& dir, Screen& screen) {
    screen.render = std::make_unique<RenderSystem>(engine, *screen.window, *screen.renderer, ui);
    // Links go to the system browser; a desktop without one makes SDL_OpenURL fail, which the
    // application logs.
    engine.app().link_opener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    screen.render->overlay = [&services](UiPainter& p) { services.paint(p); };
    // F3: colliders grey, trigger volumes green, bodies the game holds still orange, or the
    // collider's own colour (hit volumes are red).
    screen.render->debug_lines = [](std::vector<Line3>& out) {
        PhysicsSystem* physics = PhysicsSystem::current();
        if (!physics) return;
        physics->world().for_each_debug_shape([&out, physics](const DebugShape& d) {
            glm::vec4 colour = d.trigger     ? glm::vec4(0.2f, 1.0f, 0.35f, 1)
                               : d.kinematic ? glm::vec4(1.0f, 0.6f, 0.1f, 1)
                                             : glm::vec4(0.8f, 0.8f, 0.85f, 1);
            const GameObject* o = physics->object_of(d.user);
            const Collider* c = o ? o->get<Collider>() : nullptr;
            if (c && c->debug_colour.a > 0.0f) colour = c->debug_colour;
            if (d.kind == ShapeKind::box) {
                append_box_edges(out, d.transform, d.half_extents * 2.0f, colour);
            } else if (d.kind == ShapeKind::cylinder) {
                append_cylinder_edges(out, d.transform, d.radius, d.half_height * 2.0f, 16, colour);
            } else {
                append_sphere_edges(out, d.transform, d.radius, 12, colour);
            }
        });
    };
    screen.input = std::make_unique<DesktopInput>(engine, *screen.window, ui, *screen.render, dir);
    // A car on the move owns the d-pad's left and right; a paused or car-less screen is a menu.
    services.haptics().gamepads = &screen.input->gamepads();
    screen.input->gamepads().driving = [&engine] {
        return engine.clock().time_scale() > 0.0f &&
               engine.scenes().find_first<CarController>() != nullptr;
    };
}

int run_console(Engine& engine, const GameHooks& hooks, UiSystem& ui, DesktopServices& services,
                Screen& screen) {
    Console console(engine);
    register_ui_console(console, engine, ui);
    services.register_console(console);
    console.add_command("screenshot", [&screen](const nlohmann::json& cmd) {
        const std::string path = args::text(cmd, "path");
        if (!screen.render)
            throw CommandError("screenshots need a window (run without --headless)");
        std::string failure;
        screen.render->request_screenshot(path, [&failure](const std::string& e) { failure = e; });
        screen.render->draw();  // draws the frame as it stands, without advancing the game
        if (!failure.empty()) throw CommandError("cannot write " + path + ": " + failure);
        return nlohmann::json{{"path", path}};
    });
    // What F3 shows, for screenshots: {"cmd":"debug_view","on":true}.
    console.add_command("debug_view", [&screen](const nlohmann::json& cmd) {
        if (!screen.render)
            throw CommandError("debug_view: there is no window (run without --headless)");
        screen.render->debug_view = args::boolean(cmd, "on");
        return nlohmann::json{{"on", screen.render->debug_view}};
    });
    // Phone shapes on a desktop: {"cmd":"window","width":2400,"height":1080}.
    console.add_command("window", [&screen](const nlohmann::json& cmd) {
        if (!screen.window)
            throw CommandError("window: there is no window (run without --headless)");
        const long long w = args::integer(cmd, "width"), h = args::integer(cmd, "height");
        if (w < 1 || h < 1 || w > 16384 || h > 16384) {
            throw CommandError("window: width and height must be 1..16384");
        }
        screen.window->set_size(static_cast<int>(w), static_cast<int>(h));
        const glm::ivec2 now = screen.window->size();
        return nlohmann::json{{"width", now.x}, {"height", now.y}};
    });
    if (hooks.console) hooks.console(engine, console);
    return console.run(std::cin, std::cout);
}

int run_realtime(Engine& engine, const LaunchOptions& o, bool windowed) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const auto frame = std::chrono::microseconds(16667);
    auto next = last;
    for (long n = 0; (o.frames < 0 || n < o.frames) && !engine.app().quit_requested(); ++n) {
        if (o.frames >= 0 && !windowed) {
            engine.frame(Console::kFrameSeconds);
            continue;
        }
        const auto now = clock::now();
        // A long stall (a dragged window, a debugger) must not fling the car across the level.
        const double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
        last = now;
        engine.frame(o.headless ? Console::kFrameSeconds : std::max(dt, 1e-4));
        next += frame;
        if (next < clock::now()) next = clock::now();
        std::this_thread::sleep_until(next);
    }
    return 0;
}

}  // namespace

std::string default_data_dir() {
    char* pref = SDL_GetPrefPath("", "quorvale");
    if (!pref) return ".";
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

// Milliseconds since the process started its launch, for the start-up lines of the debug log.
class StartClock {
public:
    double ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point t0_ = std::chrono::steady_clock::now();
};

// Settles where the assets are, or says why there are none (false).
static bool settle_assets(const LaunchOptions& options) {
    std::string why;
    if (!options.assets.empty()) {
        if (!holds_assets(options.assets, &why)) {
            std::fprintf(stderr, "quorvale: --assets %s does not hold the game's assets: %s\n",
                         options.assets.c_str(), why.c_str());
            return false;
        }
        set_asset_folder(std::filesystem::absolute(options.assets).lexically_normal());
        return true;
    }
    const std::filesystem::path found = find_asset_folder(running_binary(), &why);
    if (found.empty()) {
        std::fprintf(stderr,
                     "quorvale: cannot find the game's assets (looked in %s); give their folder "
                     "with --assets DIR\n",
                     why.c_str());
        return false;
    }
    set_asset_folder(found);
    return true;
}

int launch(const LaunchOptions& options, const GameHooks& hooks) {
    const StartClock since_start;
    if (!settle_assets(options)) return 2;
    if (hooks.prepare) hooks.prepare();
    const std::string dir = options.data_dir.empty() ? default_data_dir() : options.data_dir;
    // The save opens (with an fsync) on a worker while this thread opens the window, where the
    // driver spends a good part of the start loading itself.
    std::string notice;
    auto engine_ready =
        std::async(std::launch::async, [&dir, &notice] { return make_engine(dir, &notice); });
    Screen screen;
    const bool window_ok = options.headless || open_window(screen);
    const double window_ready = since_start.ms();
    auto engine = engine_ready.get();
    if (!window_ok) return 1;
    engine->log().write("assets: " + asset_folder().string());
    if (!notice.empty()) {
        engine->log().write(notice);
        std::fprintf(stderr, "quorvale: %s\n", notice.c_str());
        engine->set_notice(notice);
    }

    AudioSettings audio_settings;
    audio_settings.silent = options.headless;
    AudioSystem audio(*engine, audio_settings);
    PhysicsSystem physics(*engine);
    UiSystem ui(*engine);
    engine->add_system(ui);
    DesktopServices services(*engine, SimulatedAdSettings{}, SimulatedPlayGamesSettings{},
                             [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    ui.overlay_pointer = [&services](PointerKind k, glm::vec2 p) { return services.pointer(k, p); };
    ui.overlay_back = [&services] { return services.back(); };
    services.game_buttons = [&ui] { return ui.button_boxes(); };

    const double services_ready = since_start.ms();
    if (screen.window) attach_screen(*engine, ui, services, dir, screen);
    const double screen_ready = since_start.ms();

    if (hooks.setup) hooks.setup(*engine);
    const std::string first = options.scene.empty() ? kFirstScene : options.scene;
    if (!engine->scenes().has_scene(first)) {
        std::fprintf(stderr, "quorvale: there is no scene named '%s'\n", first.c_str());
        return 2;
    }
    engine->scenes().load_now(first);
    char line[160];
    std::snprintf(line, sizeof line,
                  "start-up: window %.0f ms (the save opened beside it), services %.0f ms, screen "
                  "%.0f ms, first scene %.0f ms",
                  window_ready, services_ready - window_ready, screen_ready - services_ready,
                  since_start.ms() - screen_ready);
    engine->log().write(line);

    const int code = options.console ? run_console(*engine, hooks, ui, services, screen)
                                     : run_realtime(*engine, options, screen.window != nullptr);
    engine->scenes().before_scene_change = nullptr;
    // Components let go of physics, sound and services while those still exist.
    engine->scenes().unload_all();
    // Every change is committed already: fold the journal into the save, then leave without
    // the orderly close of the sound device, the window and the rest, which only makes the
    // player wait (the sound device alone takes tens of milliseconds).
    engine->store().checkpoint();
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

int launch_from_command_line(int argc, char** argv, const GameHooks& hooks) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = parse_command_line(args);
    if (parsed.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "quorvale: %s\n%s", parsed.error.c_str(), usage_text().c_str());
        return 2;
    }
    return launch(*parsed.options, hooks);
}

}  // namespace qv
