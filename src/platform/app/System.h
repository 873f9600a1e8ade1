#pragma once

namespace qv {

// An engine service that takes part in the frame (input, physics, drawing, sound). Systems are
// called in the order they were added, at the points of Engine::frame named by the hooks.
class System {
public:
    virtual ~System() = default;
    virtual void input() {}
    // One fixed step of game time; trigger events found in it are delivered before it returns.
    virtual void fixed_step(double /*seconds*/) {}
    // After timed sequences, before late_update: e.g. the vehicle camera follows the moved car.
    virtual void after_update() {}
    virtual void draw() {}
    // After removals and a scene change at the very end of the frame.
    virtual void end_frame() {}
};

}  // namespace qv
