#include "platform/ads/AdLayout.h"

namespace qv {

std::optional<AdRect> banner_rect(int position, int width, int height, int vertical_margin) {
    return banner_rect(position, width, height, vertical_margin,
                       AdRect{0, 0, kAdReferenceWidth, kAdReferenceHeight});
}

std::optional<AdRect> banner_rect(int position, int width, int height, int vertical_margin,
                                  const AdRect& screen) {
    if (position < 1 || position > 9) return std::nullopt;
    const int column = (position - 1) % 3;  // 0 left, 1 centre, 2 right
    const int row = (position - 1) / 3;     // 0 top, 1 middle, 2 bottom

    AdRect r{0, 0, width, height};
    switch (column) {
        case 0:
            r.x = screen.x;
            break;
        case 1:
            r.x = screen.x + (screen.width - width) / 2;
            break;
        default:
            r.x = screen.x + screen.width - width;
            break;
    }
    switch (row) {
        case 0:
            r.y = screen.y + vertical_margin;
            break;
        case 1:
            r.y = screen.y + (screen.height - height) / 2 + vertical_margin;
            break;
        default:
            r.y = screen.y + screen.height - height - vertical_margin;
            break;
    }
    return r;
}

AdRect overlay_close_button(const AdRect& screen, const std::vector<AdRect>& keep_clear) {
    constexpr int kSize = 64;   // reference pixels, a comfortable finger target
    constexpr int kInset = 16;  // away from the screen's edge
    constexpr int kSpare = 24;  // at least this far from any game button: a finger's slip
    constexpr int kStep = 40;   // how far apart the places tried lie
    const auto clear = [&](const AdRect& r) {
        const AdRect grown{r.x - kSpare, r.y - kSpare, r.width + 2 * kSpare,
                           r.height + 2 * kSpare};
        for (const AdRect& b : keep_clear) {
            if (grown.x < b.x + b.width && b.x < grown.x + grown.width &&
                grown.y < b.y + b.height && b.y < grown.y + grown.height) {
                return false;
            }
        }
        return true;
    };
    const int left = screen.x + kInset, right = screen.x + screen.width - kInset - kSize;
    const int top = screen.y + kInset, bottom = screen.y + screen.height - kInset - kSize;
    const AdRect corner{right, top, kSize, kSize};
    if (clear(corner)) return corner;
    // Along the top edge from the right, then down the right edge, then the bottom edge and the
    // left edge; then every row across the screen.
    std::vector<AdRect> tried;
    for (int x = right; x >= left; x -= kStep) tried.push_back({x, top, kSize, kSize});
    for (int y = top; y <= bottom; y += kStep) tried.push_back({right, y, kSize, kSize});
    for (int x = right; x >= left; x -= kStep) tried.push_back({x, bottom, kSize, kSize});
    for (int y = top; y <= bottom; y += kStep) tried.push_back({left, y, kSize, kSize});
    for (int y = top; y <= bottom; y += kStep) {
        for (int x = right; x >= left; x -= kStep) tried.push_back({x, y, kSize, kSize});
    }
    for (const AdRect& r : tried) {
        if (clear(r)) return r;
    }
    // Buttons everywhere (not a screen the game has): the corner, and the quiet time after the
    // close keeps the tap from reaching the game.
    return corner;
}

AdRect overlay_close_button() {
    return overlay_close_button(AdRect{0, 0, kAdReferenceWidth, kAdReferenceHeight}, {});
}

}  // namespace qv
