#pragma once

#include <glm/glm.hpp>

#include "platform/ui/UiPainter.h"

namespace qv {

// Room the system keeps for itself at each edge (a notch, rounded corners, a gesture bar), in
// window points.
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// The shape of the screen the widgets are laid out on, in reference points. The 1280x720
// reference box is scaled to fit the window and centred, so on a wider screen the screen reaches
// past it left and right (x < 0 and > 1280 on a 20:9 phone), on a squarer one above and below.
// Top-level widgets anchor to the safe area, full-screen ones cover the whole screen.
struct ScreenLayout {
    // The smallest text the game draws, reference points: 14 pixels on an 800x480 screen.
    static constexpr float kSmallestText = 23.0f;

    UiBox screen{0, 0, 1280, 720};  // the whole window
    UiBox safe{0, 0, 1280, 720};    // the screen less the system's insets
    float scale = 1.0f;             // window points per reference point

    bool portrait() const { return screen.h > screen.w; }

    // `visible` is the whole window in reference points and `scale` window points per reference
    // point (the canvas mapping's); `insets` in window points.
    static ScreenLayout from_window(const UiBox& visible, float scale, SafeInsets insets);

    // The layout of the window the game runs in: 1280x720 until a window says otherwise (so
    // headless runs lay out on the reference screen).
    static const ScreenLayout& current();
    static void set_current(const ScreenLayout& layout);
    // What the system reports as unsafe at the edges (the browser build reads it from the page);
    // none on a desktop.
    static inline SafeInsets system_insets{};
};

}  // namespace qv
