#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/System.h"
#include "platform/scene/ComponentRef.h"
#include "platform/ui/UiPainter.h"

namespace qv {

class Engine;
class UiElement;
class Button;

enum class PointerKind { Down, Move, Up };

// Routes pointer input (mouse and touch alike, in reference points) to the screen widgets and
// draws them. The topmost visible widget under the pointer that takes pointers gets it.
class UiSystem : public System {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    SystemOrder order() const override { return SystemOrder::ui; }

    // Turning the screen to portrait in a level presses its pause button: the level must not
    // run on unseen behind the "turn your phone" notice.
    void input() override;

    void pointer(PointerKind kind, glm::vec2 p);
    void click_at(glm::vec2 p) {
        pointer(PointerKind::Down, p);
        pointer(PointerKind::Up, p);
    }
    // Esc / gamepad start / a phone's Back: an open full-screen view (overlay_back) takes it
    // first; otherwise presses the topmost visible back or pause button, if any. True when
    // something took it.
    bool press_back();
    // First visible, interactable button bound to `action` (the console's "press").
    Button* find_button(std::string_view action) const;

    // Gamepad menus: the d-pad moves a visible focus to the nearest button that a tap could
    // reach in `direction` (reference points, +y down); with none focused yet it takes the one
    // nearest the middle of the screen. press_focused() clicks it (the A button); false when no
    // button is focused.
    void move_focus(glm::vec2 direction);
    bool press_focused();
    Button* focused() const;

    // Something drawn over the screen widgets (full-screen ads) may take pointers first; it
    // returns true when it took this one.
    std::function<bool(PointerKind, glm::vec2)> overlay_pointer;
    // The same for a back press: true when an overlay took it (closed, or not closable yet).
    std::function<bool()> overlay_back;

    // Boxes of the visible, interactable buttons: what an overlay's close button keeps clear of.
    std::vector<UiBox> button_boxes() const;

    // Draws `widgets` (visible_elements(), back to front), from the last square-cornered opaque
    // panel over the whole screen on: what lies under it cannot be seen.
    static void paint(UiPainter& painter, const std::vector<UiElement*>& widgets);
    // Whether an opaque panel covers the whole screen (nothing behind it can be seen).
    static bool covers_screen(const std::vector<UiElement*>& widgets);
    // The game plays in landscape: on a portrait screen a notice covers everything (drawn last,
    // over the overlays too) and takes every tap, each of which asks the system to turn.
    static void paint_portrait_notice(UiPainter& painter);

    // Visible widgets in drawing order (back to front).
    std::vector<UiElement*> visible_elements() const;

private:
    UiElement* hit(glm::vec2 p) const;
    bool still_there(const UiElement* e) const;

    Engine& engine_;
    // Kept across frames, so held as references that know when their widget is gone: a widget
    // of the next scene may be made at the same address.
    ComponentRef<UiElement> pressed_;
    bool was_portrait_ = false;
    ComponentRef<Button> focus_;
};

}  // namespace qv
