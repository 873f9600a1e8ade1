#pragma once

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiPainter.h"

namespace qv {

// Where a widget sits: a point `anchor` of its parent's box (0..1 each way), moved by `offset`
// points, with the widget's own `pivot` on it. `stretch` makes the widget cover its parent's box,
// shrunk by `offset` on every side. A widget without a widget parent anchors to the screen's safe
// area and stretches over the whole screen; the children of a widget that covers the whole
// screen anchor to the safe area too (ScreenLayout).
struct UiRect {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 40.0f};
    bool stretch = false;
};

// Base of every screen widget. Widgets draw in scene order (later ones on top); hidden objects
// neither draw nor take clicks.
class UiElement : public Component {
public:
    UiElement() : Component(Role::widget) {}
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    UiRect rect;

    UiBox box() const;
    // The box its children are laid out in: its own, or the safe area when it covers the screen.
    UiBox content_box() const;
    virtual void draw(UiPainter& /*painter*/, const UiBox& /*box*/) const {}
    // Whether the widget stops a click from reaching what lies under it.
    virtual bool takes_pointer() const { return false; }
    // Pointer went down, moved while down, or came up, in reference points.
    virtual void pointer_down(glm::vec2 /*p*/) {}
    virtual void pointer_drag(glm::vec2 /*p*/) {}
    virtual void pointer_up(glm::vec2 /*p*/, bool /*inside*/) {}
};

// Animates a widget's offset (for panels that slide in and out).
AnimTrack ui_offset_track(UiElement& element, std::vector<AnimTrack::Key> keys);

}  // namespace qv
