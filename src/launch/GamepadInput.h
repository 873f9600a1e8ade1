#pragma once

#include <functional>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace qv {

class Engine;
class UiSystem;

// Gamepads through SDL's game controller events, found when plugged in: the right trigger
// drives, the left trigger brakes and reverses, the left stick steers (and the d-pad's left and
// right while driving), Start or Back presses the screen's back or pause button. In menus the
// d-pad moves a visible focus between the buttons, A presses the chosen one and B goes back.
class GamepadInput {
public:
    // Nothing is started yet: start() brings up SDL's game controller subsystem (reading its
    // table of known pads and looking for devices takes a millisecond), which the destructor
    // stops again.
    GamepadInput(Engine& engine, UiSystem& ui);
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // Pads plugged in already arrive as events once it has started. Idempotent.
    void start();
    bool started() const { return started_; }

    // Takes `e` when it is a gamepad event; false for any other.
    bool handle(const SDL_Event& e);

    // True while a car is being driven: the d-pad's left and right steer then instead of moving
    // the focus. Unset: always menus.
    std::function<bool()> driving;

    // Rumbles every connected gamepad that can: `strength` 0..1 for `seconds`. False when none
    // could.
    bool rumble(float strength, float seconds);
    int connected() const { return static_cast<int>(pads_.size()); }

private:
    void steer();

    Engine& engine_;
    UiSystem& ui_;
    std::vector<_SDL_GameController*> pads_;
    float stick_ = 0.0f;  // -1..1, left stick
    float dpad_ = 0.0f;   // -1..1, d-pad left and right while driving
    bool started_ = false;
};

}  // namespace qv
