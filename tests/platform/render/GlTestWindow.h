#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/Bitmap.h"

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace qv {

// Helpers of the GL test suites.

// The window of a suite of GL tests, made once for the suite (a GL context is the slow part),
// without vsync so that swaps do not wait; and a renderer in it when asked for.
inline void open_test_window(Window*& window, Renderer** renderer = nullptr) {
    std::string error;
    WindowSettings settings;
    settings.vsync = false;
    window = Window::create(settings, &error).release();
    ASSERT_NE(window, nullptr) << error;
    if (!renderer) return;
    *renderer = Renderer::create({}, &error).release();
    ASSERT_NE(*renderer, nullptr) << error;
}

// Channel values where two pictures differ by more than a rounding step.
inline int pixels_differing(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += std::abs(int(a.pixels[i]) - int(b.pixels[i])) > 2 ? 1 : 0;
    return n;
}

}  // namespace qv
