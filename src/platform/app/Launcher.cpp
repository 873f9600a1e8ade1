/*
 * Turns a command line into a running engine and an exit code. Parsing comes first: help ends with
 * 0, a bad line with 2, and the rest goes to launch(), which opens the settings store, builds the
 * engine around it, runs the setup hook, loads the first scene and enters the console or the frame
 * loop. The setup hook runs before the scene name is looked up, so scenes it adds are found; an
 * unknown name also ends with 2.
 */
#include "platform/app/Launcher.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "platform/app/Console.h"
#include "platform/app/Engine.h"

namespace qv {

namespace {

constexpr const char* kFirstScene = "MainMenu";
constexpr const char* kSaveFileName = "progress.db";

std::unique_ptr<Engine> make_engine(const LaunchOptions& o, std::string* notice) {
    const std::string dir = o.data_dir.empty() ? default_data_dir() : o.data_dir;
    auto store = SettingsStore::open(std::filesystem::path(dir) / kSaveFileName, notice);
    auto engine = std::make_unique<Engine>(std::move(store));
    // The raw pointer stays valid when the unique_ptr is returned, since only the pointer moves
    // and not the Engine. Trouble while opening the store comes before this handler exists, so it
    // travels through `notice`.
    engine->store().on_error = [e = engine.get()](const std::string& m) {
        e->log().write(m);
        std::fprintf(stderr, "quorvale: %s\n", m.c_str());
    };
    return engine;
}

int run_headless(Engine& engine, const LaunchOptions& o, const GameHooks& hooks) {
    if (o.console) {
        Console console(engine);
        if (hooks.console) hooks.console(engine, console);
        return console.run(std::cin, std::cout);
    }
    // Without the console the game runs in real time, or for a fixed number of frames.
    const auto frame = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    // A negative count runs until quit is requested, 0 runs no frame, and a positive count runs
    // unpaced.
    for (long n = 0; (o.frames < 0 || n < o.frames) && !engine.app().quit_requested(); ++n) {
        engine.frame(Console::kFrameSeconds);
        if (o.frames < 0) {
            // Deadlines add up from the start, so a late frame shortens the next sleeps instead of
            // shifting all later frames.
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}

}  // namespace

std::string default_data_dir() {
    char* pref = SDL_GetPrefPath("", "quorvale");
    // Without a preference folder, the save goes to the working directory.
    if (!pref) return ".";
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

int launch(const LaunchOptions& options, const GameHooks& hooks) {
    std::string notice;
    auto engine = make_engine(options, &notice);
    if (!notice.empty()) {
        engine->log().write(notice);
        std::fprintf(stderr, "quorvale: %s\n", notice.c_str());
    }
    if (hooks.setup) hooks.setup(*engine);

    const std::string first = options.scene.empty() ? kFirstScene : options.scene;
    if (!engine->scenes().has_scene(first)) {
        std::fprintf(stderr, "quorvale: there is no scene named '%s'\n", first.c_str());
        return 2;
    }
    engine->scenes().load_now(first);

    if (!options.headless) {
        // The windowed build arrives with the renderer; until then the console stands in.
        std::fprintf(stderr, "quorvale: no window yet; running the headless console\n");
        LaunchOptions o = options;
        o.console = true;
        return run_headless(*engine, o, hooks);
    }
    return run_headless(*engine, options, hooks);
}

int launch_from_command_line(int argc, char** argv, const GameHooks& hooks) {
    // Skips the program name, so argc must be at least 1.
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
