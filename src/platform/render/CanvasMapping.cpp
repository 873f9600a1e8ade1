/*
 * Fits the reference canvas into a window by one scale and a centring offset, and maps rectangles
 * between the two spaces.
 */
#include "platform/render/CanvasMapping.h"

#include <algorithm>

namespace qv {

CanvasMapping CanvasMapping::fit(glm::vec2 window_size) {
    CanvasMapping m;
    // A minimised window reports 0x0; keep a usable mapping instead of dividing by zero.
    window_size = glm::max(window_size, glm::vec2(1.0f));
    m.window_size_ = window_size;
    // The smaller ratio wins so both axes fit: 1920x1200 gives min(1.5, 1.67) = 1.5 and an offset
    // of (0, 60).
    m.scale_ =
        std::min(window_size.x / kCanvasReferenceSize.x, window_size.y / kCanvasReferenceSize.y);
    m.offset_ = (window_size - kCanvasReferenceSize * m.scale_) * 0.5f;
    return m;
}

Rect CanvasMapping::to_window(const Rect& r) const {
    const glm::vec2 p = to_window(glm::vec2(r.x, r.y));
    return {p.x, p.y, r.w * scale_, r.h * scale_};
}

Rect CanvasMapping::visible_reference_rect() const {
    // Bars give negative origins: at 1920x1200 the rect is (0, -40, 1280, 800).
    const glm::vec2 lo = to_reference(glm::vec2(0.0f));
    const glm::vec2 hi = to_reference(window_size_);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace qv

namespace qv {

ScreenLayout CanvasMapping::screen_layout(SafeInsets insets) const {
    const Rect v = visible_reference_rect();
    return ScreenLayout::from_window(UiBox{v.x, v.y, v.w, v.h}, scale_, insets);
}

}  // namespace qv
