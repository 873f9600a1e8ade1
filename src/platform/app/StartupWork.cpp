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
        if (next()) return true;
    }
}

float StartupWork::progress() const {
    const int total = total_.load();
    return total == 0 ? 1.0f : static_cast<float>(done_.load()) / static_cast<float>(total);
}

StartupWork& startup_work() {
    static StartupWork work(StartupWork::platform_mode());
    return work;
}

}  // namespace qv
