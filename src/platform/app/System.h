#pragma once

namespace qv {

// The one order systems are called in at each hook of the frame, whoever adds them and when.
// At input, the widgets see a turned screen before the frame's start is marked and before the
// window's events are taken; at the end of the frame, the ad overlays before the sound.
enum class SystemOrder { physics, ui, services, render, input, audio, other };

// An engine service that takes part in the frame (input, physics, drawing, sound). Systems are
// called in their SystemOrder, at the points of Engine::frame named by the hooks.
class System {
public:
    virtual ~System() = default;
    virtual SystemOrder order() const { return SystemOrder::other; }
    virtual void input() {}
    // One fixed step of game time; trigger events found in it are delivered before it returns.
    virtual void fixed_step(double /*seconds*/) {}
    // After timed sequences, before late_update: e.g. the vehicle camera follows the moved car.
    virtual void after_update() {}
    virtual void draw() {}
    // After removals and a scene change at the very end of the frame.
    virtual void end_frame() {}
    // Once every component of a scene that goes as a whole (replaced by a load, or at the end)
    // is destroyed: what the system let go of piece by piece it may now clear in one go.
    virtual void scene_released() {}
};

}  // namespace qv
