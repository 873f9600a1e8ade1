/*
 * Runs the queued slices and releases the jobs held back until the first frame. Both take work out
 * under queue_mutex_ and call it after unlocking.
 */
#include "platform/app/StartupWork.h"

namespace qv {

StartupWork::Mode StartupWork::platform_mode() {
#ifdef __EMSCRIPTEN__
    return Mode::slices;
#else
    return Mode::threads;
#endif
}

bool StartupWork::run_next() {
    for (;;) {
        std::function<bool()> next;
        {
            std::lock_guard lock(queue_mutex_);
            if (queue_.empty()) return false;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        // The lock is released here, so a job may itself call add(). Entries whose job already ran
        // early return false and are skipped, not counted as this frame's work.
        if (next()) return true;
    }
}

void StartupWork::first_frame_done() {
    std::vector<std::function<void()>> start;
    {
        std::lock_guard lock(queue_mutex_);
        if (first_frame_done_) return;
        first_frame_done_ = true;
        start.swap(after_first_frame_);
    }
    for (auto& s : start) s();
}

float StartupWork::progress() const {
    if (mode_ == Mode::threads || total_ == 0) return 1.0f;
    return static_cast<float>(done_) / static_cast<float>(total_);
}

StartupWork& startup_work() {
    static StartupWork work(StartupWork::platform_mode());
    return work;
}

}  // namespace qv
