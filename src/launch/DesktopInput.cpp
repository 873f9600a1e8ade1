/*
 * Drains SDL's event queue once per frame and turns window coordinates into reference coordinates
 * before anything else sees them. The held state of keys, mouse and fingers goes into the engine's
 * InputState for the game to read, while presses go straight to the UiSystem. The screen layout is
 * set before the first event is read, and every event is offered to the gamepads before the switch
 * here looks at it. The object registers itself with the engine for its whole life, so the engine
 * must outlive it.
 */
#include "launch/DesktopInput.h"

#include <SDL.h>

#include <chrono>

#include "platform/app/Engine.h"
#include "platform/render/CanvasMapping.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/SystemInsets.h"
#include "platform/ui/UiSystem.h"

namespace qv {

namespace {

// Gives the slot in InputState::held, or -1 for a key that has none; the caller must test for that
// before indexing. Keycodes follow the keyboard layout, so W is the key that types w, wherever it
// sits.
int key_index(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP:
            return int(Key::Up);
        case SDLK_DOWN:
            return int(Key::Down);
        case SDLK_LEFT:
            return int(Key::Left);
        case SDLK_RIGHT:
            return int(Key::Right);
        case SDLK_w:
            return int(Key::W);
        case SDLK_a:
            return int(Key::A);
        case SDLK_s:
            return int(Key::S);
        case SDLK_d:
            return int(Key::D);
        case SDLK_SPACE:
            return int(Key::Space);
        case SDLK_ESCAPE:
            return int(Key::Escape);
        case SDLK_F3:
            return int(Key::F3);
        case SDLK_F11:
            return int(Key::F11);
        case SDLK_F12:
            return int(Key::F12);
        default:
            return -1;
    }
}

}  // namespace

DesktopInput::DesktopInput(Engine& engine, Window& window, UiSystem& ui, RenderSystem& render,
                           std::string screenshot_dir)
    : engine_(engine),
      window_(window),
      ui_(ui),
      render_(render),
      screenshot_dir_(std::move(screenshot_dir)),
      gamepads_(engine, ui) {
    engine_.add_system(*this);
}

// Runs before the members go, so the engine no longer calls input() when gamepads_ closes its
// pads.
DesktopInput::~DesktopInput() {
    engine_.remove_system(*this);
}

void DesktopInput::input() {
    InputState& in = engine_.input();
    const CanvasMapping map = CanvasMapping::fit(glm::vec2(window_.size()));
    // Before the events: where the widgets are is what a tap hits.
    refresh_system_insets();
    ScreenLayout::set_current(map.screen_layout(ScreenLayout::system_insets));
    auto to_ref = [&](float x, float y) { return map.to_reference({x, y}); };
    // Gamepads from the second frame on: the first frame comes a millisecond sooner, and a pad
    // already plugged in arrives as an event then.
    if (!gamepads_.started() && ++frames_ > 1) gamepads_.start();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // True means the event was a gamepad's and is used up.
        if (gamepads_.handle(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                engine_.app().quit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const int k = key_index(e.key.keysym.sym);
                if (k >= 0) in.held[k] = e.type == SDL_KEYDOWN;
                // Releases and auto-repeats end here, after the held state is stored: holding F11
                // down toggles fullscreen once, not at the repeat rate.
                if (e.type != SDL_KEYDOWN || e.key.repeat) break;
                // A phone's (and a browser's) Back key comes as AC_BACK.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    ui_.press_back();
                }
                if (e.key.keysym.sym == SDLK_F3) render_.debug_view = !render_.debug_view;
                if (e.key.keysym.sym == SDLK_F11) window_.toggle_fullscreen();
                if (e.key.keysym.sym == SDLK_F12) {
                    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
                    const std::string path =
                        screenshot_dir_ + "/screenshot-" + std::to_string(stamp) + ".png";
                    // The callback copies path, a local that may be gone when it runs, but holds a
                    // bare this. LaunchedGame::finish gives pending screenshots time to end before
                    // the input is destroyed.
                    render_.request_screenshot(path, [this, path](const std::string& err) {
                        engine_.log().write(err.empty() ? "screenshot: " + path
                                                        : "screenshot failed: " + err);
                    });
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as mouse events under this id; the finger cases below
                // handle them, and taking both would press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                in.pointer = to_ref(float(e.button.x), float(e.button.y));
                in.pointer_held = e.type == SDL_MOUSEBUTTONDOWN;
                // The mouse plays the part of the first touch, so code that reads touches works
                // with it too.
                in.touches[0] = {in.pointer_held, in.pointer};
                ui_.pointer(in.pointer_held ? PointerKind::Down : PointerKind::Up, in.pointer);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                in.pointer = to_ref(float(e.motion.x), float(e.motion.y));
                // Hovering updates in.pointer, but the widgets hear of a move only during a press.
                if (in.pointer_held) {
                    in.touches[0].position = in.pointer;
                    ui_.pointer(PointerKind::Move, in.pointer);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // SDL gives finger positions as fractions of the window: 0.5 across a window 1280
                // wide is 640, which to_ref then maps like a mouse position.
                const glm::vec2 size(window_.size());
                const glm::vec2 p = to_ref(e.tfinger.x * size.x, e.tfinger.y * size.y);
                const bool down = e.type != SDL_FINGERUP;
                in.finger(e.tfinger.fingerId, down, p);
                const PointerKind kind = e.type == SDL_FINGERDOWN ? PointerKind::Down
                                         : e.type == SDL_FINGERUP ? PointerKind::Up
                                                                  : PointerKind::Move;
                in.pointer = p;
                ui_.pointer(kind, p);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace qv
