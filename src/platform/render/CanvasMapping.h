#pragma once

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"
#include "platform/ui/ScreenLayout.h"

namespace qv {

// The 2D canvas is laid out in a 1280x720 reference space and scaled uniformly to fit the window,
// centred, so the whole reference area is always visible (bars show on other aspect ratios).
inline constexpr glm::vec2 kCanvasReferenceSize{1280.0f, 720.0f};

class CanvasMapping {
public:
    // `window_size` in whatever unit the points to be mapped use: drawable pixels for drawing,
    // window points for mouse and touch positions.
    static CanvasMapping fit(glm::vec2 window_size);

    float scale() const { return scale_; }        // window units per reference pixel
    glm::vec2 offset() const { return offset_; }  // window position of the reference origin
    glm::vec2 window_size() const { return window_size_; }

    glm::vec2 to_window(glm::vec2 reference) const { return reference * scale_ + offset_; }
    glm::vec2 to_reference(glm::vec2 window) const { return (window - offset_) / scale_; }
    Rect to_window(const Rect& reference) const;

    // The whole window in reference coordinates; larger than 1280x720 where bars show. Useful for
    // backgrounds that should cover the bars too.
    Rect visible_reference_rect() const;
    // The screen the widgets lay out on (`insets` in the units of the window size).
    ScreenLayout screen_layout(SafeInsets insets) const;

private:
    float scale_ = 1.0f;
    glm::vec2 offset_{0.0f};
    glm::vec2 window_size_ = kCanvasReferenceSize;
};

}  // namespace qv
