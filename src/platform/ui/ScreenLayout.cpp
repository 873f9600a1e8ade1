/*
 * Converts window insets into a safe area in reference points and holds one layout shared by the
 * whole process. from_window() only builds a value; set_current() is what publishes it. Publishing
 * overwrites the layout in place, so a reference from current() then shows the new values.
 */
#include "platform/ui/ScreenLayout.h"

#include <algorithm>

namespace qv {

namespace {

ScreenLayout& current_layout() {
    static ScreenLayout layout;
    return layout;
}

}  // namespace

ScreenLayout ScreenLayout::from_window(const UiBox& visible, float scale, SafeInsets insets) {
    ScreenLayout l;
    l.screen = visible;
    // A zero, negative or NaN scale falls back to 1, which keeps the division below valid.
    l.scale = scale > 0.0f ? scale : 1.0f;
    // At scale 2 a 60-point inset takes 30 reference points.
    const float k = 1.0f / l.scale;
    // Insets larger than the screen leave an empty safe area in its middle, never a negative one.
    const float left = std::max(0.0f, insets.left * k), right = std::max(0.0f, insets.right * k);
    const float top = std::max(0.0f, insets.top * k), bottom = std::max(0.0f, insets.bottom * k);
    const float w = std::max(0.0f, visible.w - left - right);
    const float h = std::max(0.0f, visible.h - top - bottom);
    l.safe = UiBox{std::min(visible.x + left, visible.x + visible.w * 0.5f),
                   std::min(visible.y + top, visible.y + visible.h * 0.5f), w, h};
    return l;
}

const ScreenLayout& ScreenLayout::current() {
    return current_layout();
}

void ScreenLayout::set_current(const ScreenLayout& layout) {
    current_layout() = layout;
}

}  // namespace qv
