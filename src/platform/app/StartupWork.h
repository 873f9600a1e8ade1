#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qv {

// Work that start-up can do beside the game thread (making textures, synthesising music). Where
// there are threads, each job runs on a worker thread at once, or, if the first frame does not
// need it, once that frame is drawn, so that it leaves the cores to the first frame. Where there
// are none (a browser page without cross-origin isolation), the jobs wait in a queue and the
// frame loop runs one per frame across the first frames (run_next), so no single frame stalls.
// Either way, get() on a result returns it, running a job still waiting there and then on the
// calling thread.
class StartupWork {
public:
    enum class Mode { threads, slices };
    enum class When { now, after_first_frame };
    // Threads on the desktop, slices in the browser build.
    static Mode platform_mode();

    explicit StartupWork(Mode mode) : mode_(mode) {}
    StartupWork(const StartupWork&) = delete;
    StartupWork& operator=(const StartupWork&) = delete;

    template <class T>
    class Result {
    public:
        Result() = default;
        const T& get() const { return state_->get(); }
        // Whether get() would return at once. Never runs the job.
        bool ready() const { return state_ && state_->ready(); }
        bool valid() const { return state_ != nullptr; }

    private:
        friend class StartupWork;
        struct State {
            StartupWork* owner = nullptr;
            std::function<T()> job;           // slices: until it has run
            std::optional<T> value;           // slices
            std::shared_future<T> future;     // threads
            const T& get() {
                if (future.valid()) return future.get();
                if (!value) owner->run_job(*this);
                return *value;
            }
            bool ready() const {
                if (future.valid()) {
                    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                }
                return value.has_value();
            }
        };
        std::shared_ptr<State> state_;
    };

    template <class T>
    Result<T> add(std::function<T()> job, When when = When::now) {
        Result<T> r;
        r.state_ = std::make_shared<typename Result<T>::State>();
        r.state_->owner = this;
        if (mode_ == Mode::threads) {
            std::lock_guard lock(queue_mutex_);
            if (when == When::now || first_frame_done_) {
                r.state_->future = std::async(std::launch::async, std::move(job)).share();
                return r;
            }
            r.state_->job = std::move(job);
            after_first_frame_.push_back([state = r.state_] {
                if (state->value) return;  // someone needed it early and made it
                state->future = std::async(std::launch::async, std::move(state->job)).share();
            });
            return r;
        }
        ++total_;
        r.state_->job = std::move(job);
        std::lock_guard lock(queue_mutex_);
        queue_.push_back([state = r.state_] {
            if (state->value) return false;  // someone needed it early
            state->owner->run_job(*state);
            return true;
        });
        return r;
    }

    // Slices: runs the next job still waiting; false when none was left. Threads: false.
    // Safe to call from the game thread only.
    bool run_next();

    // The first frame is drawn: threads start the jobs that waited for it. The engine calls it
    // after every frame; only the first call does anything. Game thread only, like get() of a
    // job that waits for it.
    void first_frame_done();

    // How far the jobs that wait for frames have come, 0..1 (1 when none were added): what a
    // loading bar follows. Worker threads need no frames, so with threads it is always 1, and
    // the bar keeps to its own time.
    float progress() const;

private:
    template <class State>
    void run_job(State& state) {
        state.value = state.job();
        state.job = nullptr;
        ++done_;
    }

    Mode mode_;
    int total_ = 0;  // slices added and run; the game thread alone touches them
    int done_ = 0;
    std::mutex queue_mutex_;
    std::deque<std::function<bool()>> queue_;  // each says whether it ran its job
    bool first_frame_done_ = false;
    std::vector<std::function<void()>> after_first_frame_;  // threads: each starts its job
};

// The process's start-up work, in its platform's mode.
StartupWork& startup_work();

}  // namespace qv
