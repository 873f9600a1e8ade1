/*
 * Turns SDL's controller events into the steering, throttle and brake of the engine's InputState,
 * or into focus moves and presses for the UiSystem. DesktopInput calls start() and then passes
 * each event through handle(). All pads share one set of values, so the latest event wins
 * whichever pad sent it. The open controllers in pads_ belong to this object, which closes them on
 * removal or in its destructor.
 */
#include "launch/GamepadInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/app/SdlSubsystems.h"
#include "platform/ui/UiSystem.h"

namespace qv {

namespace {

// A raw 4000 is about 0.12 and becomes 0, while 5000 is about 0.153 and passes unscaled. The clamp
// is for -32768, which divides to slightly below -1.
float axis(Sint16 v) {
    const float f = static_cast<float>(v) / 32767.0f;
    return std::abs(f) < 0.15f ? 0.0f : std::clamp(f, -1.0f, 1.0f);  // a small dead zone
}

}  // namespace

GamepadInput::GamepadInput(Engine& engine, UiSystem& ui) : engine_(engine), ui_(ui) {}

// A failed start leaves started_ false, so DesktopInput tries again on the next frame and the
// destructor has nothing to stop.
void GamepadInput::start() {
    if (started_) return;
    started_ = start_sdl_subsystem(SDL_INIT_GAMECONTROLLER);
}

// Controllers must be closed while their subsystem is still running.
GamepadInput::~GamepadInput() {
    for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
    if (started_) stop_sdl_subsystem(SDL_INIT_GAMECONTROLLER);
}

// Stick and d-pad add up: -0.4 and 1 steer 0.6, while 0.7 and 1 stop at 1.
void GamepadInput::steer() {
    engine_.input().gamepad_steer = std::clamp(stick_ + dpad_, -1.0f, 1.0f);
}

bool GamepadInput::rumble(float strength, float seconds) {
    // Clamped before the cast, since a float outside the range of Uint16 has no defined result;
    // 0.5 gives 32767.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 10.0f) * 1000.0f);
    bool any = false;
    for (SDL_GameController* c : pads_) {
        // The call stands left of the ||, so every pad rumbles even after an earlier one
        // succeeded.
        any = SDL_GameControllerRumble(c, level, level, ms) == 0 || any;
    }
    return any;
}

bool GamepadInput::handle(const SDL_Event& e) {
    InputState& in = engine_.input();
    const bool drives = driving && driving();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, but on removal it is an instance id, hence the
            // different lookups.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // SDL returns the same pointer for a pad that is already open, so this keeps
                // connected() from counting it twice.
                if (std::find(pads_.begin(), pads_.end(), c) == pads_.end()) pads_.push_back(c);
                in.gamepad = true;
                const char* name = SDL_GameControllerName(c);
                engine_.log().write(std::string("gamepad connected: ") + (name ? name : "?"));
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                std::erase(pads_, c);
                SDL_GameControllerClose(c);
            }
            in.gamepad = !pads_.empty();
            // Values are not kept per pad, so any removal zeroes them all; a held trigger cannot
            // stay on after its pad is gone. Another pad's next movement sets them again.
            stick_ = dpad_ = 0.0f;
            in.gamepad_throttle = in.gamepad_brake = 0.0f;
            steer();
            engine_.log().write("gamepad disconnected");
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_START:
                case SDL_CONTROLLER_BUTTON_BACK:
                case SDL_CONTROLLER_BUTTON_B:
                    ui_.press_back();
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    ui_.press_focused();
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    ui_.move_focus({0, -1});
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    ui_.move_focus({0, 1});
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
                    const float side = e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? -1 : 1;
                    if (drives) {
                        dpad_ = side;
                        steer();
                    } else {
                        ui_.move_focus({side, 0});
                    }
                    break;
                }
                default:
                    break;
            }
            return true;
        case SDL_CONTROLLERBUTTONUP:
            // Clears the d-pad without asking whether a car is driven, so a press made while
            // driving does not keep steering if a menu opened before the release.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ||
                e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
                dpad_ = 0.0f;
                steer();
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stick_ = axis(e.caxis.value);
                steer();
            }
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                in.gamepad_throttle = std::max(0.0f, axis(e.caxis.value));
            }
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
                in.gamepad_brake = std::max(0.0f, axis(e.caxis.value));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace qv
