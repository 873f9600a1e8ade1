/*
 * Loads the saved slider value into the shared VehicleInputSettings::steering_sensitivity as a
 * multiplier, and does so again when the slider moves.
 */
#include "settings/SteeringSensitivity.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/car/VehicleInputSettings.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {

float SteeringSensitivity::multiplier(float slider_value) {
    // Clamping would let NaN through, so a non-finite value becomes 0.5 first, giving 1.0; a
    // stored 2.0 clamps to 1 and gives 1.5.
    if (!std::isfinite(slider_value)) slider_value = kDefault;
    return 0.5f + std::clamp(slider_value, 0.0f, 1.0f);
}

void SteeringSensitivity::start() {
    if (!store().has(keys::SteeringSensitivity)) {
        store().set_float(keys::SteeringSensitivity, kDefault);
    }
    const float stored = store().get_float(keys::SteeringSensitivity);
    apply(stored);
    if (!slider) return;
    slider->set_value_without_notify(std::isfinite(stored) ? stored : kDefault);
    slider->on_value_changed.add(*this, [this](float v) {
        apply(v);
        store().set_float_soon(keys::SteeringSensitivity, v);
    });
}

void SteeringSensitivity::apply(float slider_value) {
    VehicleInputSettings::steering_sensitivity = multiplier(slider_value);
}

}  // namespace qv
