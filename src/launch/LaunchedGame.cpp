#include "launch/LaunchedGame.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "launch/AssembledEngine.h"
#include "launch/BrowserPage.h"
#include "launch/DesktopInput.h"
#include "launch/DesktopServices.h"
#include "platform/app/AssetFolder.h"
#include "platform/app/Engine.h"
#include "platform/app/StartupWork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/car/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/DebugShapes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TabClaim.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehiclePresets.h"

namespace qv {

namespace {

constexpr const char* kFirstScene = "MainMenu";
constexpr const char* kSaveFileName = "progress.db";

std::unique_ptr<SettingsStore> open_store(const std::string& dir, std::string* notice) {
    std::unique_ptr<SettingsStore> store;
    const std::string unreadable = browser_page::storage_problem();
    if (!unreadable.empty()) {
        // Writing would replace a save that may only be out of reach for the moment.
        *notice = unreadable;
        store = SettingsStore::in_memory();
    } else {
#ifdef __EMSCRIPTEN__
        const SaveLocker locker = claim_for_this_tab;  // one tab at a time
#else
        const SaveLocker locker = lock_file_beside;
#endif
        store = SettingsStore::open(std::filesystem::path(dir) / kSaveFileName, notice, locker);
#ifdef __EMSCRIPTEN__
        if (!store->shut_out()) {
            // The file lives in memory: a commit is durable once the page has copied it.
            SettingsStore* s = store.get();
            s->copy_after_commit();
            s->on_commit = [s] { browser_page::sync_save(s->commit_number()); };
            browser_page::set_save_copy_listener(
                {[s](std::uint64_t n) { s->copied_through(n); },
                 [s](const std::string& why) { s->copy_failed(why); }, [s] { s->flush(); }});
        }
#endif
    }
    return store;
}

// Milliseconds since the launch began, for the start-up lines of the debug log.
class StartClock {
public:
    double ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point t0_ = std::chrono::steady_clock::now();
};

// The scene the game opens on: the one asked for, a replay's, or the main menu. False when the
// game cannot start, with the exit code set and the reason on stderr.
bool first_scene(Engine& engine, const LaunchOptions& options, const GameHooks& hooks,
                 std::string* first, int* exit_code) {
    *first = options.scene.empty() ? kFirstScene : options.scene;
    const ReplayRequest replay{options.replay, browser_page::shared_run(), options.headless};
    if (!replay.file.empty() || !replay.link.empty()) {
        std::string error = "this game cannot play replays";
        const std::string scene = hooks.replay ? hooks.replay(engine, replay, &error) : "";
        if (!scene.empty()) {
            *first = scene;
        } else if (!replay.file.empty()) {
            // The reason names the file.
            std::fprintf(stderr, "quorvale: cannot play the replay: %s\n", error.c_str());
            *exit_code = 1;
            return false;
        } else {
            // A broken link still opens the game, which says why it plays no run.
            engine.log().write("the shared run cannot be played: " + error);
            engine.set_notice("The shared run cannot be played: " + error);
        }
    }
    if (!engine.scenes().has_scene(*first)) {
        std::fprintf(stderr, "quorvale: there is no scene named '%s'\n", first->c_str());
        *exit_code = 2;
        return false;
    }
    return true;
}

}  // namespace

bool LaunchedGame::open_window() {
    std::string error;
    window_ = Window::create(WindowSettings{}, &error);
    if (!window_) {
        std::fprintf(stderr, "quorvale: cannot open the game window: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool LaunchedGame::make_renderer() {
    std::string error;
    renderer_ = Renderer::create(RendererSettings{}, &error);
    if (!renderer_) {
        std::fprintf(stderr, "quorvale: cannot draw in the game window: %s\n", error.c_str());
        return false;
    }
    return true;
}

void LaunchedGame::attach_screen() {
    Engine& engine = *engine_;
    RenderSystem& render = *parts_->render();
    // Links go to the system browser; a desktop without one makes SDL_OpenURL fail, which the
    // application logs.
    engine.app().link_opener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    render.overlay = [s = services_.get()](UiPainter& p) { s->paint(p); };
    // F3: colliders grey, trigger volumes green, bodies the game holds still orange, or the
    // collider's own colour (hit volumes are red).
    render.debug_lines = [physics = &parts_->physics()](std::vector<Line3>& out) {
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
    input_ = std::make_unique<DesktopInput>(engine, *window_, *ui_, render, dir_);
    services_->haptics().gamepads = &input_->gamepads();
    // A car on the move owns the d-pad's left and right; a paused or car-less screen is a menu.
    input_->gamepads().driving = [&engine] {
        return engine.clock().time_scale() > 0.0f &&
               engine.scenes().find_first<CarController>() != nullptr;
    };
}

void LaunchedGame::assemble(bool headless) {
    // The save opens (with an fsync) here, beside the start-up work: the services need it next.
    std::string notice;
    // The sound device opens on a worker once the first frame is drawn (after the window and
    // input have started their SDL subsystems, which must not overlap its own); the menu's music
    // is heard from when it is open.
    EngineParts parts;
    parts.store = open_store(dir_, &notice);
    parts.audio.silent = headless;
    parts.audio.in_background = true;
    parts.window = window_.get();
    parts.renderer = renderer_.get();
    parts_ = std::make_unique<AssembledEngine>(std::move(parts));
    engine_ = &parts_->engine();
    ui_ = &parts_->ui();
    Engine& engine = *engine_;
    engine.store().set_reporter([e = &engine](const std::string& m) {
        e->log().write(m);
        std::fprintf(stderr, "quorvale: %s\n", m.c_str());
    });
    // Files of the game's own go to the folder only while this game holds its save: a second
    // game (or tab) on it keeps what it does for its run, as it does with the progress.
    const bool holds_folder = !engine.store().shut_out() && browser_page::storage_problem().empty();
    if (holds_folder) engine.data_dir = dir_;
#ifdef __EMSCRIPTEN__
    engine.app().share_in_link = [](const std::string& run) { return browser_page::share_run(run); };
    if (holds_folder) {
        // A kept run is copied with the save, which is what the copy's number counts.
        engine.app().files_written = [s = &engine.store()] {
            browser_page::sync_save(s->commit_number());
        };
    }
#endif
    engine.log().write("assets: " + asset_folder().string());
    if (const Renderer* r = renderer_.get()) {
        const float aniso = r->texture_anisotropy();
        engine.log().write(
            "textures: " +
            (aniso > 1.0f ? "anisotropic filtering " + std::to_string(static_cast<int>(aniso)) + "x"
             : r->software_driver() ? std::string("trilinear, a software rasterizer")
                                    : std::string("trilinear, no anisotropic filtering here")) +
            " (" + r->driver_name() + ")");
    }
    if (!notice.empty()) {
        engine.log().write(notice);
        std::fprintf(stderr, "quorvale: %s\n", notice.c_str());
        engine.set_notice(notice);
    }
}

void LaunchedGame::add_services() {
    services_ = std::make_unique<DesktopServices>(
        *engine_, SimulatedAdSettings{}, SimulatedPlayGamesSettings{},
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    ui_->overlay_pointer = [s = services_.get()](PointerKind k, glm::vec2 p) {
        return s->pointer(k, p);
    };
    ui_->overlay_back = [s = services_.get()] { return s->back(); };
    services_->game_buttons = [ui = ui_] { return ui->button_boxes(); };
}

std::unique_ptr<LaunchedGame> LaunchedGame::start(const LaunchOptions& options,
                                                  const GameHooks& hooks, int* exit_code) {
    const StartClock since_start;
    std::unique_ptr<LaunchedGame> game(new LaunchedGame());
    // The window opens first, while this is the process's only thread: the X libraries and the
    // driver load markedly slower beside other threads (stdio takes a lock per character of the
    // input method's tables, and the loader's page faults wait on the workers' own). Measured,
    // opening it beside the start-up work cost 10 ms more than the work gained.
    if (!options.headless && !game->open_window()) {
        *exit_code = 1;
        return nullptr;
    }
    const double window_ready = since_start.ms();
    // Then the game's sounds and textures go to the start-up work: what the first frame needs is
    // made beside the renderer's shaders, the save's opening and the services, the rest once
    // that frame is drawn. (Made after the renderer, the main menu's textures kept its scene
    // waiting 3 ms.)
    AudioSystem::prepare_clips();
    if (hooks.prepare) hooks.prepare();
    // The cars' handling (a third of a millisecond to read) comes with them; its problems, if
    // any, are told below.
    const auto cars_read = startup_work().add<bool>([] {
        try {
            vehicle_presets();
        } catch (const std::runtime_error&) {
        }
        return true;
    });
    if (!options.headless && !game->make_renderer()) {
        *exit_code = 1;
        return nullptr;
    }
    game->dir_ = options.data_dir.empty() ? default_data_dir() : options.data_dir;
    game->assemble(options.headless);
    Engine& engine = *game->engine_;

    game->add_services();
    const double services_ready = since_start.ms();
    if (game->window_) game->attach_screen();
    const double screen_ready = since_start.ms();

    if (hooks.setup) hooks.setup(engine);
    // The cars' handling is a file of the assets: one that cannot be used stops the start here,
    // saying where, rather than in the middle of a scene's making.
    cars_read.get();
    try {
        vehicle_presets();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "quorvale: %s\n", e.what());
        *exit_code = 1;
        return nullptr;
    }
    std::string first;
    if (!first_scene(engine, options, hooks, &first, exit_code)) return nullptr;
    engine.scenes().load_now(first);
    char line[160];
    std::snprintf(line, sizeof line,
                  "start-up: window %.0f ms, save and services %.0f ms, screen "
                  "%.0f ms, first scene %.0f ms",
                  window_ready, services_ready - window_ready, screen_ready - services_ready,
                  since_start.ms() - screen_ready);
    engine.log().write(line);
    *exit_code = 0;
    return game;
}

RenderSystem* LaunchedGame::render() {
    return parts_ ? parts_->render() : nullptr;
}

void LaunchedGame::finish() {
    if (!engine_ || finished_) return;
    finished_ = true;
    engine_->scenes().before_scene_change = nullptr;
    engine_->scenes().unload_all();
    browser_page::set_save_copy_listener({});  // the store goes with the engine
    // A screenshot still being written gets a few seconds to finish before the process ends.
    if (RenderSystem* render = parts_->render())
        render->finish_screenshots(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    // The process ends right after this: pending writes get their last try here, a failure is
    // reported, and the save is closed with an empty log.
    engine_->store().close();
}

LaunchedGame::~LaunchedGame() {
    if (!engine_) return;
    finish();
    // Systems deregister from the engine as they go, so the engine itself goes last; the
    // drawing goes before the renderer and the window it draws with.
    input_.reset();
    services_.reset();
    parts_.reset();
    renderer_.reset();
    window_.reset();
}

}  // namespace qv
