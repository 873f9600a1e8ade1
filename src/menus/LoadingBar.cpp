#include "menus/LoadingBar.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/app/StartupWork.h"
#include "platform/ui/Widgets.h"

namespace qv {

void LoadingBar::start() {
    shown_at_ = clock().time();
    if (bar) bar->fill_amount = 0.0f;
}

void LoadingBar::update() {
    if (!bar) return;
    const float timed = expected_seconds > 0.0f
                            ? static_cast<float>((clock().time() - shown_at_) / expected_seconds)
                            : 1.0f;
    // Start-up work that runs in slices across the first frames (the browser), and the shaders
    // of the world behind the screen, hold the bar back until they are done; elsewhere they are
    // done long before the time is up.
    const float ready = std::min(startup_work().progress(), engine().app().shaders_ready);
    float fill = 0.9f * std::min(std::clamp(timed, 0.0f, 1.0f), ready);
    const float load = scenes().async_progress();
    if (load >= 0.0f) fill = 0.9f + 0.1f * load;
    bar->fill_amount = std::max(bar->fill_amount, fill);  // a bar never goes back
}

}  // namespace qv
