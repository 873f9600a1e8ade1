#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/DebugLog.h"
#include "platform/app/FramePacer.h"
#include "platform/app/Input.h"
#include "platform/app/Services.h"
#include "platform/app/System.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/GameClock.h"
#include "platform/time/Scheduler.h"

namespace qv {

// The running game: clock, scheduler, scenes, saved settings, application, and the frame.
// Exactly one Engine is current at a time; components reach theirs through their scene
// (Component's helpers), scene set-up through its scene (SceneEngine.h).
class Engine {
public:
    // Game time moves in fixed steps of this length for physics (seconds).
    static constexpr double kFixedStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 5;

    explicit Engine(std::unique_ptr<SettingsStore> store);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (throws std::logic_error without one): only for callers that are
    // handed no engine, the ad toolbox's engine-less operations.
    static Engine& current();
    static bool has_current();

    DebugLog& log() { return log_; }
    GameClock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    SettingsStore& store() { return *store_; }
    Application& app() { return app_; }
    Services& services() { return services_; }
    InputState& input() { return input_; }
    // Something the player must hear about once (a save that had to be moved aside); the first
    // screen that can show it takes it.
    std::string take_notice() { return std::exchange(notice_, std::string()); }
    void set_notice(std::string notice) { notice_ = std::move(notice); }

    // Places the system by its order() (after others of the same order); adding it again does
    // nothing.
    void add_system(System& system);
    void remove_system(System& system);
    // The engine's system of type T, or null (a headless engine draws nothing, a test may have
    // no sound): how components reach physics.
    template <class T>
    T* system() const {
        for (System* s : systems_) {
            if (auto* found = dynamic_cast<T*>(s)) return found;
        }
        return nullptr;
    }

    // Runs one frame of `real_seconds` wall time (exactly 1/60 s when headless); `draw` false
    // leaves the drawing out (a frame the loop runs between two shown ones).
    void frame(double real_seconds, bool draw = true);
    // Fixed steps the last frame ran.
    int steps_this_frame() const { return steps_; }

    // While set, frames take their game time and steps from it (a replay); the one who sets it
    // clears it before it goes.
    void set_pacer(FramePacer* pacer) { pacer_ = pacer; }
    FramePacer* pacer() const { return pacer_; }
    // The player's data folder (the save's, replays', screenshots'); empty: nothing is kept on
    // disk beside the save.
    std::filesystem::path data_dir;
    // Frames the loop runs per shown frame: 2 plays a replay at twice the speed, frame by frame.
    int frames_per_draw = 1;

private:
    DebugLog log_;
    GameClock clock_;
    Scheduler scheduler_;
    std::unique_ptr<SettingsStore> store_;
    Application app_;
    Services services_;
    InputState input_;
    std::string notice_;
    // Before the scenes: components look systems up while the scenes are torn down.
    std::vector<System*> systems_;
    SceneManager scenes_;
    std::int64_t step_accumulator_ = 0;
    int steps_ = 0;
    FramePacer* pacer_ = nullptr;
    Engine* previous_ = nullptr;
};

}  // namespace qv
