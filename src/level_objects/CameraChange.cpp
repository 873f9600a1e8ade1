/*
 * Each press shows one of three views and hides the other two, with the step kept in i between
 * presses. The stored car is read anew at each press, and its views sit at 2k+1 and 2k+2 behind
 * the shared entry 0. For car 4 these are entries 9 and 10, the last of the 11.
 */
#include "level_objects/CameraChange.h"

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/SaveKeys.h"

namespace qv {

CameraChange::CameraChange() {
    bind("ChangeCamera", &CameraChange::ChangeCamera);
}

void CameraChange::ChangeCamera() {
    const std::int32_t car = store().get_int(keys::Car);
    if (car < 0 || car >= kCarsWithViews) return;
    const std::size_t k = static_cast<std::size_t>(car);
    const std::size_t first = 2 * k + 1;
    const std::size_t second = 2 * k + 2;
    // The second view has the highest index used, so this one test covers all three.
    if (Camera.size() <= second) {
        // Without the views of this car the press changes nothing, not even the step.
        missing_.report(*this, "CameraChange",
                        "Camera holds " + std::to_string(Camera.size()) + " entries, car " +
                            std::to_string(car) + " needs entry " + std::to_string(second));
        return;
    }
    const std::int32_t step = i;
    // Steps 0 and 1 move on by one; step 2 overrides this by setting i back to 0.
    ++i;
    switch (step) {
        case 0:
            set_view(first, true);
            set_view(0, false);
            set_view(second, false);
            break;
        case 1:
            set_view(first, false);
            set_view(0, false);
            set_view(second, true);
            break;
        case 2:
            set_view(0, true);
            set_view(first, false);
            set_view(second, false);
            i = 0;
            break;
        default:
            break;
    }
}

void CameraChange::set_view(std::size_t index, bool active) {
    GameObject* view = Camera[index];
    // A null view is skipped, while the other two still switch.
    if (missing_.check(view, *this, "CameraChange", "Camera[" + std::to_string(index) + "]")) {
        view->set_active(active);
    }
}

}  // namespace qv
