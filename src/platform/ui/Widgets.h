#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Listeners.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiElement.h"

namespace qv {

// A coloured box that holds other widgets; by default it stops clicks from passing through.
class Panel : public UiElement {
public:
    glm::vec4 colour{0.1f, 0.12f, 0.16f, 0.92f};
    float corner_radius = 12.0f;
    bool blocks_pointer = true;
    // A rim drawn inside the box's edge: keeps a dark control visible on a dark floor.
    glm::vec4 border_colour{0.0f};
    float border_width = 0.0f;  // reference points; 0 draws none

    void draw(UiPainter& painter, const UiBox& box) const override;
    bool takes_pointer() const override { return blocks_pointer; }
};

// A picture (a texture, or a flat colour) that can show only a fraction of itself.
class Image : public UiElement {
public:
    int texture = -1;
    glm::vec4 colour{1.0f};
    ImageFill fill_mode = ImageFill::None;
    float fill_amount = 1.0f;  // 0..1, the shown fraction for horizontal and radial fill

    void draw(UiPainter& painter, const UiBox& box) const override;
};

// A pictogram in one colour; `cut` is the colour of its holes (what lies behind it).
class IconImage : public UiElement {
public:
    Icon icon = Icon::none;
    glm::vec4 colour{1.0f};
    glm::vec4 cut{0.0f, 0.0f, 0.0f, 1.0f};

    void draw(UiPainter& painter, const UiBox& box) const override;
};

// Text made only of rating stars (U+2605 won, U+2606 not won) is drawn as a row of star shapes
// the height of the text, won ones in its colour; the text itself stays what it says.
class Text : public UiElement {
public:
    std::string text;
    float font_size = 28.0f;  // reference points
    // Window points it is drawn at the least (0: no floor). On a small screen, where font_size
    // alone would come out too small to read, the text grows past it; on a big one font_size
    // stands.
    float min_points = 0.0f;
    glm::vec4 colour{1.0f};
    TextAlignment align = TextAlignment::Centre;
    bool bold = false;
    // A rounded box behind the words, as wide as they are (plus a margin): keeps a hint over
    // the world readable on a light floor and on a dark one. Not opaque, so the gathering of
    // opaque boxes never needs the text's width. Alpha 0 draws none.
    glm::vec4 backing{0.0f};

    // The size it is drawn at on the current screen, reference points.
    float drawn_size() const;
    void draw(UiPainter& painter, const UiBox& box) const override;
};

// A button with a label, or with an icon drawn in the label's colour in place of the label,
// which then stays only to name it (the console, a screen reader). It knows the name of the
// operation it is bound to; a click calls that operation on its target, then the click listeners.
class Button : public UiElement {
public:
    std::string label;
    Icon icon = Icon::none;
    bool icon_and_label = false;  // draws the icon before the label instead of in its place
    float font_size = 28.0f;
    glm::vec4 colour{0.95f, 0.62f, 0.12f, 1.0f};
    glm::vec4 label_colour{0.08f, 0.08f, 0.1f, 1.0f};
    bool interactable = true;
    // Esc and a gamepad's start button press the topmost visible button marked as the screen's
    // back (or pause) button.
    bool is_back_button = false;
    // Chosen with a gamepad's d-pad (the UI system sets it); drawn with a ring round it.
    bool focused = false;
    Listeners<> on_click;

    void bind_action(Component& target, std::string operation);
    const std::string& action() const { return action_; }
    Component* target() const { return target_; }

    // Clicks the button as a player would: nothing when it is hidden or not interactable.
    bool click();
    bool pressed_look() const { return pressed_; }

    // What draw() paints now: the back and the label, after the pressed and disabled looks. A
    // disabled button stays readable: a solid grey back with a light label.
    glm::vec4 back_colour_now() const;
    glm::vec4 label_colour_now() const;
    // The label's box: the button's, less a margin each side so the text never meets the edge.
    static UiBox label_box(const UiBox& box);

    void draw(UiPainter& painter, const UiBox& box) const override;
    bool takes_pointer() const override { return true; }
    void pointer_down(glm::vec2 p) override;
    void pointer_up(glm::vec2 p, bool inside) override;

private:
    Component* target_ = nullptr;
    std::string action_;
    bool pressed_ = false;
};

// A horizontal slider with a value 0..1; every change calls the change listeners.
class Slider : public UiElement {
public:
    glm::vec4 track_colour{0.3f, 0.32f, 0.38f, 1.0f};
    glm::vec4 fill_colour{0.95f, 0.62f, 0.12f, 1.0f};
    Listeners<float> on_value_changed;

    float value() const { return value_; }
    void set_value(float v);  // clamps to 0..1, notifies when it changed
    void set_value_without_notify(float v);

    void draw(UiPainter& painter, const UiBox& box) const override;
    bool takes_pointer() const override { return true; }
    void pointer_down(glm::vec2 p) override;
    void pointer_drag(glm::vec2 p) override;

private:
    float value_ = 0.0f;
};

}  // namespace qv
