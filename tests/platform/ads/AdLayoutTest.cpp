#include "platform/ads/AdLayout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qv {
namespace {

struct RectCase {
    int position;
    AdRect expected;  // for a 300 x 250 banner, margin 0, on 1280 x 720
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << "position " << c.position;
}

class BannerRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(BannerRectTest, PlacesMediumRectangleByCode) {
    const RectCase c = GetParam();
    EXPECT_EQ(banner_rect(c.position, 300, 250, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(AllNineCodes, BannerRectTest,
                         ::testing::Values(RectCase{1, {0, 0, 300, 250}},      // top left
                                           RectCase{2, {490, 0, 300, 250}},    // top centre
                                           RectCase{3, {980, 0, 300, 250}},    // top right
                                           RectCase{4, {0, 235, 300, 250}},    // middle left
                                           RectCase{5, {490, 235, 300, 250}},  // middle centre
                                           RectCase{6, {980, 235, 300, 250}},  // middle right
                                           RectCase{7, {0, 470, 300, 250}},    // bottom left
                                           RectCase{8, {490, 470, 300, 250}},  // bottom centre
                                           RectCase{9, {980, 470, 300, 250}}   // bottom right
                                           ));

TEST(BannerRect, MarginMovesAwayFromTheAnchoredEdge) {
    EXPECT_EQ(banner_rect(2, 320, 50, 10)->y, 10);        // down from the top
    EXPECT_EQ(banner_rect(5, 320, 50, 10)->y, 335 + 10);  // down from the centre
    EXPECT_EQ(banner_rect(8, 320, 50, 10)->y, 720 - 60);  // up from the bottom
}

TEST(BannerRect, CodesOutsideOneToNineHaveNoRect) {
    for (int code : {0, -1, 10}) EXPECT_FALSE(banner_rect(code, 320, 50, 0)) << code;
}

TEST(BannerRect, CloseButtonIsInsideTheScreen) {
    const AdRect b = overlay_close_button();
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x + b.width, kAdReferenceWidth);
    EXPECT_GE(b.y, 0);
    EXPECT_TRUE(b.contains(b.x, b.y));
    EXPECT_FALSE(b.contains(b.x + b.width, b.y));
}

}  // namespace
}  // namespace qv
