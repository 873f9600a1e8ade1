/*
 * Paints the bar back to front, so the knob covers the centre mark, with nearly all sizes taken
 * from the box's height.
 */
#include "platform/car/TiltIndicator.h"

#include <algorithm>
#include <cmath>

namespace qv {

void TiltIndicator::draw(UiPainter& painter, const UiBox& box) const {
    painter.fill(box, back_colour, std::min(box.h * 0.5f, 18.0f));
    // Keeps the knob inside at full lock: at height 40 the padding is 20 and the knob's radius
    // 12.4.
    const float pad = box.h * 0.5f;
    const float track_h = std::max(4.0f, box.h * 0.12f);
    const UiBox track{box.x + pad, box.y + (box.h - track_h) * 0.5f, box.w - 2 * pad, track_h};
    painter.fill(track, track_colour, track_h * 0.5f);
    // The straight-ahead mark, then the knob where the tilt steers now.
    const float mid = track.x + track.w * 0.5f;
    painter.fill(UiBox{mid - 2, box.y + box.h * 0.22f, 4, box.h * 0.56f}, track_colour, 0);
    // A NaN would pass through the clamp, so non-finite values show as straight ahead.
    const float s = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
    const float knob = box.h * 0.62f;
    const float x = mid + s * track.w * 0.5f;
    painter.fill(UiBox{x - knob * 0.5f, box.y + (box.h - knob) * 0.5f, knob, knob}, knob_colour,
                 knob * 0.5f);
}

}  // namespace qv
