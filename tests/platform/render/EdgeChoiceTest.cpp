#include "platform/render/EdgeChoice.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// One run of frames: the quality and whether Auto's scale is at its top, and the choice wanted.
TEST(EdgeChoiceTest, AutoSmoothsUntilItFirstDropsItsScale) {
    using Q = GraphicsQuality;
    const struct {
        Q quality;
        bool full_scale;
        bool smooth;
        const char* what;
    } frames[] = {
        {Q::Auto, true, true, "Auto at full scale"},
        {Q::Auto, false, false, "Auto below it"},
        {Q::Auto, true, false, "back at full scale: still off, no pumping"},
        {Q::Low, true, false, "Low: never"},
        {Q::High, false, true, "High: always"},
        {Q::Auto, true, true, "Auto chosen again: smooth while it can"},
    };
    EdgeChoice choice;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(choice.smooth(f.quality, f.full_scale), f.smooth);
    }
}

}  // namespace
}  // namespace qv
