#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace qv {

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

}  // namespace qv
