#pragma once

#include <memory>
#include <string>

#include "launch/Launcher.h"
#include "platform/app/CommandLine.h"

namespace qv {

class AssembledEngine;
class DesktopInput;
class DesktopServices;
class Engine;
class RenderSystem;
class Renderer;
class UiSystem;
class Window;

// Everything launch() puts together, on the heap and owned here, so that it outlives whichever
// loop drives it: launch()'s own loop on the desktop, the browser's frame callbacks in a page
// (which go on after launch() has returned). Members are destroyed in the reverse order of
// their making; the destructor first unloads the scenes, so that components let go of physics,
// sound and services while those still exist.
class LaunchedGame {
public:
    // Builds the game and loads its first scene. On failure returns null with the process exit
    // code in `exit_code`, the reason already on stderr.
    static std::unique_ptr<LaunchedGame> start(const LaunchOptions& options,
                                               const GameHooks& hooks, int* exit_code);
    ~LaunchedGame();
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    Engine& engine() { return *engine_; }
    UiSystem& ui() { return *ui_; }
    DesktopServices& services() { return *services_; }
    // Null when headless.
    RenderSystem* render();
    Window* window() { return window_.get(); }
    bool windowed() const { return window_ != nullptr; }
    const std::string& data_dir() const { return dir_; }

    // Ends the game: unloads the scenes while the services exist, and folds the save's journal
    // into it. The desktop then leaves at once, without the orderly close of the sound device
    // and the window, which only makes the player wait; the destructor does it otherwise.
    void finish();

private:
    LaunchedGame() = default;
    bool open_window();
    // The save opened, and the engine made around it with its systems.
    void assemble(bool headless);
    // The simulated ads, Play Games and Java bridge, drawn over the screen and taking its
    // pointers first.
    void add_services();
    bool make_renderer();  // in the window's GL context
    void attach_screen();

    std::string dir_;
    bool finished_ = false;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AssembledEngine> parts_;
    Engine* engine_ = nullptr;  // parts_'s
    UiSystem* ui_ = nullptr;    // parts_'s
    std::unique_ptr<DesktopServices> services_;
    std::unique_ptr<DesktopInput> input_;
};

}  // namespace qv
