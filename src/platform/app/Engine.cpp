#include "platform/app/Engine.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/app/StartupWork.h"

namespace qv {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(std::unique_ptr<SettingsStore> store)
    : store_(std::move(store)), app_(log_), scenes_(scheduler_, log_), previous_(g_current) {
    g_current = this;
    scenes_.set_engine(*this);
    // Retry writes that could not be saved and checkpoint the save's write-ahead log while the
    // screen changes anyway, where a stall of a few milliseconds goes unnoticed.
    scenes_.before_scene_change = [this] {
        store_->flush();
        store_->checkpoint();
    };
    scenes_.after_scene_release = [this] {
        for (System* s : systems_) s->scene_released();
    };
}

Engine::~Engine() {
    // The last chance for pending writes, reported while the log still stands.
    store_->close();
    store_->set_reporter(nullptr);
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::has_current() {
    return g_current != nullptr;
}

void Engine::add_system(System& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end()) return;
    const auto after = std::find_if(systems_.begin(), systems_.end(), [&system](System* s) {
        return s->order() > system.order();
    });
    systems_.insert(after, &system);
}

void Engine::remove_system(System& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

// The frame, in this order:
//  0. awake/start of components that became live (a scene start: level controller first)
//  1. input
//  2. fixed steps of game time: physics step, then the trigger events of the step
//  3. update of every active component
//  4. timed sequences and scheduled operations whose game-time wait is over
//  5. systems' after_update (camera follow), then late_update (after all per-frame handlers)
//  6. draw
//  7. end of frame: removals, then a requested scene load; the save commits rewrites it held
//     back; after the first, the start-up work that waited for it begins
// Per-frame handlers run also while the time scale is 0; game time, waits and physics stand still.
void Engine::frame(double real_seconds, bool draw) {
    scenes_.run_awakes_and_starts();
    for (System* s : systems_) s->input();

    // A paced frame repeats a recorded one: its ticks and its steps, the accumulator untouched.
    const std::optional<PacedFrame> paced = pacer_ ? pacer_->next_frame() : std::nullopt;
    int steps = 0;
    if (paced) {
        clock_.advance_ticks(paced->ticks, real_seconds);
        for (; steps < paced->steps; ++steps) {
            for (System* s : systems_) s->fixed_step(kFixedStep);
        }
    } else {
        clock_.advance(real_seconds);
        const std::int64_t step_ticks = GameClock::to_ticks(kFixedStep);
        step_accumulator_ += clock_.frame_ticks();
        while (step_accumulator_ >= step_ticks && steps < kMaxStepsPerFrame) {
            step_accumulator_ -= step_ticks;
            ++steps;
            for (System* s : systems_) s->fixed_step(kFixedStep);
        }
        if (steps == kMaxStepsPerFrame) {
            step_accumulator_ = std::min(step_accumulator_, step_ticks);
        }
    }
    steps_ = steps;

    scenes_.run_awakes_and_starts();
    scenes_.run_updates();
    scheduler_.run_due(clock_.now_ticks());
    for (System* s : systems_) s->after_update();
    scenes_.run_late_updates();
    if (draw) {
        for (System* s : systems_) s->draw();
    }
    scenes_.end_of_frame();
    for (System* s : systems_) s->end_frame();
    store_->poll();
    startup_work().first_frame_done();
}

}  // namespace qv
