/*
 * Checks that a window is either created as asked or refused with a null result and a message
 * naming the cause. Bad settings are tried first, then a real window, which needs a display. The
 * last test runs only when an environment variable says the driver is capped.
 */
#include "platform/render/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qv {
namespace {

TEST(Window, RejectsBadSettingsWithAReason) {
    struct Case {
        const char* name;
        WindowSettings settings;
        const char* message;
    };
    WindowSettings zero_width;
    // The other fields keep their defaults, so the expected texts 0x720 and 1280x100000 depend on
    // a default size of 1280 by 720.
    zero_width.width = 0;
    WindowSettings huge;
    huge.height = 100000;
    WindowSettings odd_msaa;
    odd_msaa.msaa_samples = 3;
    const Case cases[] = {
        {"zero width", zero_width, "0x720"},
        {"huge height", huge, "1280x100000"},
        {"msaa 3", odd_msaa, "msaa_samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Window::create(c.settings, &error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(Window, OpensWithAContextAndReportsItsSize) {
    std::string error;
    WindowSettings settings;
    settings.width = 640;
    settings.height = 480;
    settings.vsync = false;  // refused under Xvfb; must not matter
    auto window = Window::create(settings, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_EQ(window->size(), glm::ivec2(640, 480));
    // Equal to the window size only where the display does not scale pixels.
    EXPECT_EQ(window->drawable_size(), glm::ivec2(640, 480));
    EXPECT_NE(window->id(), 0u);
    EXPECT_FALSE(window->fullscreen());
    window->set_title("Quorvale test");
    window->swap();
}

// Run as a test of its own, with the driver capped below what the game asks for.
TEST(Window, ARefusedContextSaysWhichOneItAskedFor) {
    if (!std::getenv("QV_TEST_REFUSED_CONTEXT")) GTEST_SKIP() << "needs a capped driver";
    // Built from the default context settings, so the expected text follows when those change.
    const std::string asked = gl_context_name(default_gl_context());
    std::string error;
    EXPECT_EQ(Window::create(WindowSettings{}, &error), nullptr);
    EXPECT_NE(error.find(asked), std::string::npos) << error;
}

}  // namespace
}  // namespace qv
