#include "menus/LoadingBar.h"

#include <algorithm>

#include "platform/app/Engine.h"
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
    float fill = 0.9f * std::clamp(timed, 0.0f, 1.0f);
    const float load = scenes().async_progress();
    if (load >= 0.0f) fill = 0.9f + 0.1f * load;
    bar->fill_amount = std::max(bar->fill_amount, fill);  // a bar never goes back
}

}  // namespace qv
