#include "launch/Launcher.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "launch/BrowserPage.h"
#include "launch/DesktopServices.h"
#include "launch/LaunchedGame.h"
#include "launch/PageHost.h"
#include "platform/app/AssetFolder.h"
#include "platform/app/Console.h"
#include "platform/app/Engine.h"
#include "platform/app/StartupWork.h"
#include "platform/render/CanvasMapping.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiConsole.h"
#include "platform/ui/UiElement.h"

namespace qv {

namespace {

constexpr long long kMaxWindowSide = 8192;

// Every console command: the engine's, the screen's, the services' and the game's own.
void add_commands(Console& console, LaunchedGame& game, const GameHooks& hooks) {
    Engine& engine = game.engine();
    register_ui_console(console, engine, game.ui());
    game.services().register_console(console);
    console.add_command("screenshot", [&game, &console](const nlohmann::json& cmd) {
        const std::string path = args::text(cmd, "path");
        RenderSystem* render = game.render();
        if (!render) throw CommandError("screenshots need a window (run without --headless)");
        // Shared: a file still being written at the cut-off reports after this command is over.
        auto failure = std::make_shared<std::string>();
        render->request_screenshot(path, [failure](const std::string& e) { *failure = e; });
        render->draw();  // draws the frame as it stands, without advancing the game
        // Answered once the file is whole, within the command's time like any other.
        if (!render->finish_screenshots(console.deadline())) {
            throw CommandError("stopped after " + console.time_limit_text() +
                               " s of real time: " + path + " is still being written");
        }
        if (!failure->empty()) throw CommandError("cannot write " + path + ": " + *failure);
        return nlohmann::json{{"path", path}};
    });
    // What F3 shows, for screenshots: {"cmd":"debug_view","on":true}.
    console.add_command("debug_view", [&game](const nlohmann::json& cmd) {
        RenderSystem* render = game.render();
        if (!render) throw CommandError("debug_view: there is no window (run without --headless)");
        render->debug_view = args::boolean(cmd, "on");
        return nlohmann::json{{"on", render->debug_view}};
    });
    // Phone shapes on a desktop: {"cmd":"window","width":2400,"height":1080}.
    console.add_command("window", [&game](const nlohmann::json& cmd) {
        Window* window = game.window();
        if (!window) throw CommandError("window: there is no window (run without --headless)");
        const long long w = args::integer(cmd, "width"), h = args::integer(cmd, "height");
        // 8192 a side is beyond any screen, and its buffers already take most of a gigabyte.
        if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) {
            throw CommandError("window: width and height must be 1.." +
                               std::to_string(kMaxWindowSide));
        }
        window->set_size(static_cast<int>(w), static_cast<int>(h));
        const glm::ivec2 now = window->size();
        return nlohmann::json{{"width", now.x}, {"height", now.y}};
    });
    // Where a widget is on the window, in window points (CSS pixels in a browser): what a
    // real tap on it must hit. {"cmd":"where","name":N}
    console.add_command("where", [&game](const nlohmann::json& cmd) {
        const std::string name = args::text(cmd, "name");
        GameObject* o = game.engine().scenes().find(name, true);
        if (!o) throw CommandError("no object named \"" + name + "\"");
        const UiElement* e = o->get<UiElement>();
        if (!e) throw CommandError("\"" + name + "\" is not a screen widget");
        Window* window = game.window();
        if (!window) throw CommandError("where: there is no window (run without --headless)");
        const CanvasMapping map = CanvasMapping::fit(glm::vec2(window->size()));
        const UiBox b = e->box();
        const glm::vec2 a = map.to_window(glm::vec2(b.x, b.y));
        const glm::vec2 z = map.to_window(glm::vec2(b.x + b.w, b.y + b.h));
        return nlohmann::json{{"x", (a.x + z.x) * 0.5}, {"y", (a.y + z.y) * 0.5},
                              {"width", z.x - a.x}, {"height", z.y - a.y}};
    });
    if (hooks.console) hooks.console(engine, console);
}

int run_console(LaunchedGame& game, const GameHooks& hooks) {
    Console console(game.engine());
    add_commands(console, game, hooks);
    return console.run(std::cin, std::cout);
}

// One real-time frame at a time, as long as the game goes on: the desktop loop calls it with a
// sleep to the next 1/60 s, the browser once per animation frame.
class FrameStepper {
public:
    FrameStepper(LaunchedGame& game, const LaunchOptions& options)
        : game_(game), options_(options), last_(clock::now()) {}

    // Returns false once the game has ended (quit, or the asked number of frames ran).
    bool step() {
        Engine& engine = game_.engine();
        if ((options_.frames >= 0 && n_ >= options_.frames) || engine.app().quit_requested())
            return false;
        ++n_;
        // Start-up work that could not go to worker threads: one piece per frame.
        startup_work().run_next();
        if (options_.frames >= 0 && !game_.windowed()) {
            engine.frame(Console::kFrameSeconds);
            return true;
        }
        const auto now = clock::now();
        // A long stall (a dragged window, a debugger, a hidden tab) must not fling the car
        // across the level.
        const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.1);
        last_ = now;
        const double seconds = options_.headless ? Console::kFrameSeconds : std::max(dt, 1e-4);
        // A replay at 2x runs two whole frames per shown one; only the last is drawn.
        const int n = std::clamp(engine.frames_per_draw, 1, 8);
        for (int k = 0; k < n; ++k) engine.frame(seconds / n, k == n - 1);
        browser_page::frame_done();
        return true;
    }

private:
    using clock = std::chrono::steady_clock;
    LaunchedGame& game_;
    LaunchOptions options_;
    clock::time_point last_;
    long n_ = 0;
};

#ifndef __EMSCRIPTEN__
int run_realtime(LaunchedGame& game, const LaunchOptions& options) {
    FrameStepper stepper(game, options);
    // A replay without a window runs as fast as it can.
    const bool paced = game.windowed() || (options.frames < 0 && options.replay.empty());
    const auto frame = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    while (stepper.step()) {
        if (!paced) continue;
        next += frame;
        if (next < std::chrono::steady_clock::now()) next = std::chrono::steady_clock::now();
        std::this_thread::sleep_until(next);
    }
    return 0;
}
#endif

}  // namespace

std::string default_data_dir() {
#ifdef __EMSCRIPTEN__
    // The page mounts the browser's storage here before the game starts (web/qv-page.js).
    return "/save";
#else
    char* pref = SDL_GetPrefPath("", "quorvale");
    if (!pref) return ".";
    std::string dir = pref;
    SDL_free(pref);
    return dir;
#endif
}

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

// Leaves the process once the game is finished: the output flushed, nothing else torn down.
[[noreturn]] static void leave(int code) {
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

int launch(const LaunchOptions& options, const GameHooks& hooks) {
    if (!settle_assets(options)) return 2;
    int code = 0;
    std::unique_ptr<LaunchedGame> game = LaunchedGame::start(options, hooks, &code);
    if (!game) return code;
    if (options.console) {
        const int result = run_console(*game, hooks);
        game->finish();
        leave(result);
    }
#ifdef __EMSCRIPTEN__
    // The browser owns the loop and calls back once per frame after launch() has returned;
    // the game and its stepper live on the heap in the callback until the game ends.
    auto owned = std::shared_ptr<LaunchedGame>(std::move(game));
    auto stepper = std::make_shared<FrameStepper>(*owned, options);
    // The page (and its tests) can ask the console between frames, as QA does on the desktop.
    auto console = std::make_shared<Console>(owned->engine());
    add_commands(*console, *owned, hooks);
    browser_page::set_console([c = console.get()](std::string_view line) {
        return c->handle_line(line);
    });
    browser_page::run_frames([owned, stepper, console] {
        if (stepper->step()) return true;
        browser_page::set_console(nullptr);
        page_host::game_ended();
        return false;
    });
    return 0;
#else
    run_realtime(*game, options);
    const int result = game->engine().app().exit_code();
    game->finish();
    leave(result);
#endif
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
