#pragma once

#include <cstdint>

#include "platform/render/Bitmap.h"

namespace qv::testing {

// Mean of the three channels over a screenshot's lower half, 0..255: below the horizon, what a
// driver looks at (the ground, the car and the HUD).
inline double lower_half_mean(const Bitmap& img) {
    if (img.width <= 0 || img.height <= 1) return 0.0;
    double sum = 0.0;
    for (int y = img.height / 2; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.at(x, y);
            sum += p[0] + p[1] + p[2];
        }
    }
    return sum / (3.0 * img.width * (img.height - img.height / 2));
}

}  // namespace qv::testing
