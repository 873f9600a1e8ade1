#pragma once

#include <optional>
#include <vector>

namespace qv {

// Ads are laid out on a 1280 x 720 reference screen, in reference pixels, x right and y down from
// the top-left corner; the renderer scales to the real window.
inline constexpr int kAdReferenceWidth = 1280;
inline constexpr int kAdReferenceHeight = 720;

struct AdRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool operator==(const AdRect&) const = default;
};

// Where a banner of `width` x `height` sits for position code 1..9 (1 top left, 2 top centre,
// 3 top right, 4..6 middle row, 7..9 bottom row). `vertical_margin` moves a top-row banner down
// from the top edge, a bottom-row banner up from the bottom edge and a middle-row banner down from
// the centre. Centring drops an odd half pixel. A banner larger than the screen keeps its size
// (the renderer clips it). nullopt for a code outside 1..9.
std::optional<AdRect> banner_rect(int position, int width, int height, int vertical_margin);
// The same on a screen that reaches past the reference one (a phone wider or squarer than
// 16:9): the banner hangs on `screen`'s real edges. `screen` in reference pixels.
std::optional<AdRect> banner_rect(int position, int width, int height, int vertical_margin,
                                  const AdRect& screen);

// The full-screen overlay's close button: in the top-right corner of `screen` unless a game
// button lies under it there (`keep_clear`, the buttons the overlay hides): then the first place
// along the screen's edges, then across it, where it covers none of them with a finger's width
// to spare. A tap meant for the close button must never land on the game once the ad has gone.
AdRect overlay_close_button(const AdRect& screen, const std::vector<AdRect>& keep_clear);
// On the reference screen, with nothing to keep clear of.
AdRect overlay_close_button();

}  // namespace qv
