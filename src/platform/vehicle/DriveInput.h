#pragma once

namespace qv {

// The one driving input every source (keys, gamepad, on-screen pedals, tilt, console, autopilot)
// writes. Out-of-range values are clamped; NaN counts as 0.
//
// throttle: -1..1. Positive drives forward. Against the direction of travel it brakes with the
//           same strength until the car is nearly stopped (below 1 km/h), then drives that way:
//           from (nearly) standing, throttle < 0 drives backwards.
// brake:    0..1 of the full brake force on all wheels; always brakes, whatever the throttle.
// steer:    -1..1, positive steers right; scaled by the car's speed-dependent steering limit.
// handbrake: locks the rear wheels and cuts the engine.
struct DriveInput {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool handbrake = false;
};

}  // namespace qv
