#pragma once

namespace qv {

// The vehicle package's global steering-input mode. Both off: the on-screen touch buttons steer.
struct VehicleInputSettings {
    static inline bool tilt = false;   // steer by tilting the device (the mouse on a desktop)
    static inline bool wheel = false;  // steer with the draggable on-screen wheel
    static inline float tilt_sensitivity = 1.0f;  // multiplies the tilt angle (or mouse offset)
};

}  // namespace qv
