/*
 * Draws the widgets and turns pointer events into button clicks and slider values. Each draw
 * method works from the box it is handed and the widget's current fields, and keeps nothing for
 * the next frame. A button arms on pointer down and clicks on release; a slider sets its value on
 * the press itself and on each drag. Clicks from other sources use the same Button::click(), so
 * its checks hold for them too.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/ScreenLayout.h"

namespace qv {

void Panel::draw(UiPainter& painter, const UiBox& box) const {
    UiBox inner = box;
    float radius = corner_radius;
    if (border_width > 0.0f && border_colour.a > 0.0f) {
        painter.fill(box, border_colour, corner_radius);
        // At most half the shorter side, so the inner box cannot get a negative size: a border of
        // 8 on a 100x10 panel becomes 5 and leaves 90x0.
        const float w = std::min(border_width, std::min(box.w, box.h) * 0.5f);
        inner = UiBox{box.x + w, box.y + w, box.w - 2 * w, box.h - 2 * w};
        // Less by the border's width, so the inner corner follows the outer one: radius 14 with a
        // border of 4 gives 10.
        radius = std::max(0.0f, corner_radius - w);
    }
    if (colour.a > 0.0f) painter.fill(inner, colour, radius);
}

void Image::draw(UiPainter& painter, const UiBox& box) const {
    painter.image(box, texture, colour, fill_mode, std::clamp(fill_amount, 0.0f, 1.0f));
}

// min_points is in window points, so it is divided by the scale to get reference points: 12 at
// scale 0.5 is 24, and a font size of 18 is drawn at 24. Without a usable scale the font size
// stands as it is.
float Text::drawn_size() const {
    const float scale = ScreenLayout::current().scale;
    return scale > 0.0f ? std::max(font_size, min_points / scale) : font_size;
}

namespace {

// Counts the stars of a text made only of rating stars; false for any other text.
bool star_row(std::string_view text, int* count, int* won) {
    // Both stars take three bytes in UTF-8, so one step length fits either. A shorter piece left
    // at the end matches neither and makes the text ordinary.
    static constexpr std::string_view kWon = "\u2605", kNot = "\u2606";
    *count = *won = 0;
    for (std::size_t i = 0; i < text.size(); i += kWon.size()) {
        const std::string_view c = text.substr(i, kWon.size());
        if (c == kWon) {
            ++*won;
        } else if (c != kNot) {
            return false;
        }
        ++*count;
    }
    return *count > 0;
}

}  // namespace

void IconImage::draw(UiPainter& painter, const UiBox& box) const {
    draw_icon(painter, icon, box, colour, cut);
}

void Text::draw(UiPainter& painter, const UiBox& box) const {
    if (text.empty()) return;
    int count = 0, won = 0;
    if (!star_row(text, &count, &won)) {
        if (backing.a > 0.0f) {
            const float pad = drawn_size() * 0.6f;
            // The plate reaches one pad past the text on both sides and at most one pad past the
            // box. With a box at x 100, 200 wide, a pad of 12 and text 80 wide, it is 104 wide and
            // starts at 88 (left), 148 (centre) or 208 (right).
            const float w =
                std::min(painter.text_width(text, drawn_size(), bold) + 2 * pad, box.w + 2 * pad);
            const float x = align == TextAlignment::Left    ? box.x - pad
                            : align == TextAlignment::Right ? box.x + box.w + pad - w
                                                            : box.x + (box.w - w) * 0.5f;
            const glm::vec4 c(glm::vec3(backing), std::min(backing.a, 0.96f));
            painter.fill(UiBox{x, box.y, w, box.h}, c, std::min(box.h * 0.3f, 14.0f));
        }
        painter.text(box, text, drawn_size(), colour, align, bold);
        return;
    }
    // Stars are no taller than the box. Each gets 1.12 times its size in width, so three at 50
    // make a row of 168, cut to the box's width if that is less.
    const float size = std::min(drawn_size(), box.h);
    const float row = std::min(box.w, size * 1.12f * static_cast<float>(count));
    const float x = align == TextAlignment::Left    ? box.x
                    : align == TextAlignment::Right ? box.x + box.w - row
                                                    : box.x + (box.w - row) * 0.5f;
    // Stars not won are a pale slot that shows on a dark panel and on a coloured button alike.
    draw_star_row(painter, UiBox{x, box.y + (box.h - size) * 0.5f, row, size}, count, won, colour,
                  glm::vec4(1.0f, 1.0f, 1.0f, 0.22f));
}

void Button::bind_action(Component& target, std::string operation) {
    target_ = &target;
    action_ = std::move(operation);
}

// The bound target runs before the on_click listeners. True means the click was accepted, even if
// nothing was bound or listening.
bool Button::click() {
    if (!interactable || !active_and_enabled()) return false;
    if (target_) target_->invoke(action_);
    on_click.raise();
    return true;
}

glm::vec4 Button::back_colour_now() const {
    if (!interactable) return glm::vec4(0.3f, 0.32f, 0.36f, 1.0f);
    if (pressed_) return glm::vec4(glm::vec3(colour) * 0.75f, colour.a);
    return colour;
}

glm::vec4 Button::label_colour_now() const {
    return interactable ? label_colour : glm::vec4(0.86f, 0.87f, 0.9f, 1.0f);
}

// Padding is 15% of the height, at least 8 points but at most a fifth of the width, so a narrow
// button keeps 60% for its label. A 200x60 button pads by 9 and leaves 182; one 20 wide pads by 4
// and leaves 12.
UiBox Button::label_box(const UiBox& box) {
    const float pad = std::min(std::max(8.0f, box.h * 0.15f), box.w * 0.2f);
    return UiBox{box.x + pad, box.y, box.w - 2 * pad, box.h};
}

void Button::draw(UiPainter& painter, const UiBox& box) const {
    const float corner = std::min(box.h * 0.3f, 14.0f);
    if (focused) {
        constexpr float ring = 5.0f;  // reference points round the button
        const UiBox outer{box.x - ring, box.y - ring, box.w + 2 * ring, box.h + 2 * ring};
        painter.fill(outer, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f), corner + ring);
        painter.fill({box.x - 2, box.y - 2, box.w + 4, box.h + 4},
                     glm::vec4(0.05f, 0.05f, 0.08f, 1), corner + 2);
    }
    // A darker lip under the face gives the button its depth; pressed, the face sinks onto it.
    const glm::vec4 back = back_colour_now();
    // The lip is 8% of the height, up to 5 points: 4 on a button 50 tall, 5 on one 100 tall. At
    // zero the face fills the whole box.
    const float lip = pressed_ ? 0.0f : std::min(5.0f, box.h * 0.08f);
    painter.fill(box, glm::vec4(glm::vec3(back) * 0.68f, back.a), corner);
    const UiBox face{box.x, box.y, box.w, box.h - lip};
    painter.fill(face, back, corner);
    if (icon != Icon::none && icon_and_label && !label.empty()) {
        // Icon and label side by side, centred together; a label too long for the room left
        // beside the icon shrinks into it.
        const float side = face.h * 0.46f, gap = side * 0.35f;
        const UiBox room = label_box(face);
        const float text_w =
            std::min(painter.text_width(label, font_size, true), room.w - side - gap);
        const float x = room.x + (room.w - side - gap - text_w) * 0.5f;
        draw_icon(painter, icon, UiBox{x, face.y + (face.h - side) * 0.5f, side, side},
                  label_colour_now(), back);
        painter.text(UiBox{x + side + gap, face.y, text_w, face.h}, label, font_size,
                     label_colour_now(), TextAlignment::Left, true);
    } else if (icon != Icon::none) {
        const float side = std::min(face.w, face.h) * 0.6f;
        draw_icon(
            painter, icon,
            UiBox{face.x + (face.w - side) * 0.5f, face.y + (face.h - side) * 0.5f, side, side},
            label_colour_now(), back);
    } else if (!label.empty()) {
        painter.text(label_box(face), label, font_size, label_colour_now(), TextAlignment::Centre,
                     true);
    }
}

void Button::pointer_down(glm::vec2) {
    if (interactable) pressed_ = true;
}

void Button::pointer_up(glm::vec2, bool inside) {
    const bool was = pressed_;
    // Cleared before click(), so handlers already find the button released. A release without a
    // press that began here does nothing.
    pressed_ = false;
    if (was && inside) click();
}

void Slider::set_value(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping, so dragging on past an end notifies once and not on every move.
    if (v == value_) return;
    value_ = v;
    on_value_changed.raise(value_);
}

// For showing a value without setting off the listeners; it is clamped the same way.
void Slider::set_value_without_notify(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
}

void Slider::draw(UiPainter& painter, const UiBox& box) const {
    // A tall box is a bigger target, not a bigger picture: the knob is at most 36 points.
    const float knob = std::min(box.h, 36.0f);
    const float mid = box.y + box.h * 0.5f;
    const float track_h = std::max(6.0f, knob * 0.25f);
    const UiBox track{box.x, mid - track_h * 0.5f, box.w, track_h};
    painter.fill(track, track_colour, track_h * 0.5f);
    painter.fill(UiBox{track.x, track.y, track.w * value_, track.h}, fill_colour, track_h * 0.5f);
    // The knob is centred on the value, so at 0 and 1 half of it reaches past the box.
    painter.fill(UiBox{box.x + box.w * value_ - knob * 0.5f, mid - knob * 0.5f, knob, knob},
                 glm::vec4(0.96f, 0.96f, 0.98f, 1.0f), knob * 0.5f);
}

void Slider::pointer_down(glm::vec2 p) {
    pointer_drag(p);
}

void Slider::pointer_drag(glm::vec2 p) {
    const UiBox b = box();
    // The value is the pointer's fraction of the width: x 150 on a box at 100, 200 wide, gives
    // 0.25. Points beyond the ends are clamped by set_value, and the width check avoids dividing
    // by zero.
    if (b.w > 0.0f) set_value((p.x - b.x) / b.w);
}

}  // namespace qv
