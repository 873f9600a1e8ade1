#pragma once

namespace qv {

// Turns an on/off steer (the arrow keys, the < > buttons: -1, 0 or +1 held) into a steer that a
// thumb can dose: held, it moves toward full lock at a steady rate; let go, it comes back to
// the centre. Stepped once per fixed physics step (1/60 s), never by wall time, and counted in
// whole units, so the same presses on the same ticks always give the same steer (a recorded run
// replays exactly).
class SteeringRamp {
public:
    static constexpr int kFullLockTicks = 30;  // held, from the centre to full lock (0.5 s)
    static constexpr int kCentreTicks = 15;    // let go, from full lock to the centre (0.25 s)

    // One step with `held` (< 0 left, > 0 right, 0 neither); returns the steer, -1..1. Held
    // against the way it points, it comes back to the centre at the centring rate.
    float step(float held);
    float value() const { return static_cast<float>(units_) / kUnits; }
    void reset() { units_ = 0; }

private:
    static constexpr int kUnits = 60;  // units of full lock: both rates are whole units a tick
    static constexpr int kOut = kUnits / kFullLockTicks;
    static constexpr int kBack = kUnits / kCentreTicks;
    int units_ = 0;
};

}  // namespace qv
