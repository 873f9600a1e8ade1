#include "launch/DesktopHaptics.h"

#include <algorithm>
#include <string>

#include "launch/GamepadInput.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"

namespace qv {

namespace {

constexpr float kRumble = 0.7f;  // 0..1 of a gamepad's strongest rumble

}  // namespace

void DesktopHaptics::vibrate(int milliseconds) {
    const int ms = std::clamp(milliseconds, 1, 1000);
    if (gamepads) gamepads->rumble(kRumble, static_cast<float>(ms) / 1000.0f);
    // activity.getSystemService("vibrator").vibrate(ms); a failure comes back as a value and
    // the bridge records it.
    const JavaObject activity = JavaClass(java_, std::string(kPlayerActivityClass))
                                    .get_static_object(kCurrentActivityField);
    const JavaObject vibrator =
        JavaObject::from_value(java_, activity.call("getSystemService", std::string("vibrator")));
    vibrator.call("vibrate", ms);
}

}  // namespace qv
