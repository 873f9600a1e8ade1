#pragma once

#include <string>

#include "launch/GamepadInput.h"
#include "platform/app/System.h"

namespace qv {

class Engine;
class Window;
class UiSystem;
class RenderSystem;

// Collects the window's input once per frame: keyboard, mouse, touch and gamepads (hot-plugged,
// see GamepadInput) into the engine's InputState, pointer presses to the screen widgets, and the
// desktop keys: Esc presses the visible back or pause button, F3 toggles the debug view, F11
// fullscreen, F12 writes a screenshot.
class DesktopInput : public System {
public:
    DesktopInput(Engine& engine, Window& window, UiSystem& ui, RenderSystem& render,
                 std::string screenshot_dir);
    ~DesktopInput() override;
    SystemOrder order() const override { return SystemOrder::input; }
    void input() override;
    GamepadInput& gamepads() { return gamepads_; }

private:
    Engine& engine_;
    Window& window_;
    UiSystem& ui_;
    RenderSystem& render_;
    std::string screenshot_dir_;
    GamepadInput gamepads_;
    int frames_ = 0;  // input() calls, until the gamepads start
};

}  // namespace qv
