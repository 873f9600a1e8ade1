#include "platform/ads/AdLayout.h"

namespace qv {

std::optional<AdRect> banner_rect(int position, int width, int height, int vertical_margin) {
    if (position < 1 || position > 9) return std::nullopt;
    const int column = (position - 1) % 3;  // 0 left, 1 centre, 2 right
    const int row = (position - 1) / 3;     // 0 top, 1 middle, 2 bottom

    AdRect r{0, 0, width, height};
    switch (column) {
        case 0:
            r.x = 0;
            break;
        case 1:
            r.x = (kAdReferenceWidth - width) / 2;
            break;
        default:
            r.x = kAdReferenceWidth - width;
            break;
    }
    switch (row) {
        case 0:
            r.y = vertical_margin;
            break;
        case 1:
            r.y = (kAdReferenceHeight - height) / 2 + vertical_margin;
            break;
        default:
            r.y = kAdReferenceHeight - height - vertical_margin;
            break;
    }
    return r;
}

AdRect overlay_close_button() {
    constexpr int kSize = 64;   // reference pixels, a comfortable finger target
    constexpr int kInset = 16;  // away from the screen corner
    return AdRect{kAdReferenceWidth - kSize - kInset, kInset, kSize, kSize};
}

}  // namespace qv
