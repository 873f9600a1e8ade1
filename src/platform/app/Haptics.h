#pragma once

namespace qv {

// A short buzz the player feels: the phone's vibrator, a connected gamepad's rumble.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void vibrate(int milliseconds) = 0;  // 1..1000 ms; other values are clamped
};

}  // namespace qv
