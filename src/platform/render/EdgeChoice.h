#pragma once

#include "platform/app/GraphicsQuality.h"

namespace qv {

// Whether the 3D picture's edges are smoothed, frame by frame: always at High, never at Low,
// and at Auto while it draws at full resolution, until the first time it has to go below it
// since it was chosen. From then on Auto's budget goes to resolution: turning the filter on
// and off with the scale would make the picture pump.
class EdgeChoice {
public:
    // `full_scale`: Auto's scale is at its top this frame.
    bool smooth(GraphicsQuality quality, bool full_scale) {
        if (quality != GraphicsQuality::Auto) {
            dropped_ = false;
        } else if (!full_scale) {
            dropped_ = true;
        }
        return quality == GraphicsQuality::High || (quality == GraphicsQuality::Auto && !dropped_);
    }

private:
    bool dropped_ = false;
};

}  // namespace qv
