#pragma once

#include <memory>

#include "platform/audio/AudioSettings.h"
#include "platform/store/SettingsStore.h"

namespace qv {

class AudioSystem;
class Engine;
class PhysicsSystem;
class RenderSystem;
class Renderer;
class UiSystem;
class Window;

// What an engine is made of beyond its systems.
struct EngineParts {
    std::unique_ptr<SettingsStore> store;  // null: progress kept in memory for the run
    AudioSettings audio;
    // Both given: the engine draws into the window (neither is owned; both outlive the engine).
    Window* window = nullptr;
    Renderer* renderer = nullptr;
};

// The engine with physics, screen widgets, sound and, given a window, the drawing: made in one
// place for the game, the tests, the benches and the level report. Systems made elsewhere (the
// desktop's input and services) take their places in SystemOrder whenever they are added.
class AssembledEngine {
public:
    explicit AssembledEngine(EngineParts parts);
    // Unloads the scenes first, so that components let go of physics, sound and the screen
    // while those still exist; the systems then go, the engine last.
    ~AssembledEngine();
    AssembledEngine(const AssembledEngine&) = delete;
    AssembledEngine& operator=(const AssembledEngine&) = delete;

    Engine& engine() { return *engine_; }
    PhysicsSystem& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    // Null without a window.
    RenderSystem* render() { return render_.get(); }

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<AudioSystem> audio_;
};

}  // namespace qv
