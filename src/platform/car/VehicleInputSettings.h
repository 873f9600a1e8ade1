#pragma once

namespace qv {

// The vehicle package's global steering-input mode. Both off: the on-screen touch buttons steer.
struct VehicleInputSettings {
    static inline bool tilt = false;   // steer by tilting the device (the mouse on a desktop)
    static inline bool wheel = false;  // steer with the draggable on-screen wheel
    static inline float tilt_sensitivity = 1.0f;  // multiplies the tilt angle (or mouse offset)
    // The player's steering sensitivity from the settings, 0.5..1.5: multiplies how far tilting
    // or turning the on-screen wheel steers (1: full lock at a quarter turn of the wheel).
    static inline float steering_sensitivity = 1.0f;
};

}  // namespace qv
