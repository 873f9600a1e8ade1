/*
 * Checks the mapping between a fixed 1280 x 720 reference canvas and windows of other shapes: one
 * scale for both axes, with the spare room split evenly on both sides. Each window is also mapped
 * there and back.
 */
#include "platform/render/CanvasMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

TEST(CanvasMapping, FitsTheReferenceCanvasUniformlyAndCentred) {
    struct Case {
        const char* name;
        glm::vec2 window;
        float scale;
        glm::vec2 offset;
    };
    // The smaller ratio wins. For 960 x 720 that is 960 / 1280 = 0.75, so the canvas is 540 high
    // and the 180 left over become two bars of 90.
    const Case cases[] = {
        {"reference size", {1280, 720}, 1.0f, {0, 0}},
        {"full HD", {1920, 1080}, 1.5f, {0, 0}},
        {"4:3, bars top and bottom", {960, 720}, 0.75f, {0, 90}},
        {"ultra-wide, bars left and right", {2560, 720}, 1.0f, {640, 0}},
        {"portrait phone", {720, 1280}, 0.5625f, {0, 437.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasMapping m = CanvasMapping::fit(c.window);
        EXPECT_FLOAT_EQ(m.scale(), c.scale);
        EXPECT_NEAR(m.offset().x, c.offset.x, 1e-3f);
        EXPECT_NEAR(m.offset().y, c.offset.y, 1e-3f);
        // The reference centre is the window centre, and mapping back undoes mapping there.
        const glm::vec2 centre = m.to_window(kCanvasReferenceSize * 0.5f);
        EXPECT_NEAR(centre.x, c.window.x * 0.5f, 1e-3f);
        EXPECT_NEAR(centre.y, c.window.y * 0.5f, 1e-3f);
        const glm::vec2 p(123.0f, 456.0f);
        const glm::vec2 back = m.to_reference(m.to_window(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        // The visible rect covers the whole window and contains the reference area.
        const Rect v = m.visible_reference_rect();
        const Rect w = m.to_window(v);
        EXPECT_NEAR(w.x, 0.0f, 1e-3f);
        EXPECT_NEAR(w.y, 0.0f, 1e-3f);
        EXPECT_NEAR(w.w, c.window.x, 1e-2f);
        EXPECT_NEAR(w.h, c.window.y, 1e-2f);
        EXPECT_LE(v.x, 0.0f);
        EXPECT_GE(v.x + v.w, 1279.99f);
    }
}

TEST(CanvasMapping, MinimisedWindowGivesFiniteMapping) {
    // A scale of zero would make to_reference divide by zero, so it must stay positive.
    const CanvasMapping m = CanvasMapping::fit({0, 0});
    EXPECT_GT(m.scale(), 0.0f);
    const glm::vec2 p = m.to_reference({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({39.9f, 59.9f}));
    // The far edge, 10 + 30 = 40, is outside, so rects side by side never both contain a point.
    EXPECT_FALSE(r.contains({40, 30}));
    EXPECT_FALSE(r.contains({20, 60}));
}

}  // namespace
}  // namespace qv
