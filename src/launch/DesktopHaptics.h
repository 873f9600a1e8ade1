#pragma once

#include "platform/app/Haptics.h"

namespace qv {

class GamepadInput;
class JavaBridge;

// Vibration on the desktop: a connected gamepad rumbles, and the Java bridge's vibrator is
// called as the phone build calls it (the simulated bridge reports it to the debug log).
class DesktopHaptics final : public Haptics {
public:
    explicit DesktopHaptics(JavaBridge& java) : java_(java) {}
    GamepadInput* gamepads = nullptr;  // the window's gamepads; none headless

    void vibrate(int milliseconds) override;

private:
    JavaBridge& java_;
};

}  // namespace qv
