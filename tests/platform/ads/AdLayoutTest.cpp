/*
 * Checks the arithmetic that places ads on the screen, with no ad simulation behind it. A position
 * code, a size and a margin go in and a rectangle comes out, and a second function picks the spot
 * for the button that closes a full-screen ad. The parameterised rows use the default 1280 x 720
 * screen, while later tests pass a visible area that is larger. Coordinates are reference pixels
 * with y growing downwards, so a wider screen starts at a negative x.
 */
#include "platform/ads/AdLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// The free space is 1280 - 300 = 980 across and 720 - 250 = 470 down. Columns use none, half or
// all of the first (0, 490, 980) and rows do the same with the second (0, 235, 470). Code 6 is the
// middle row and last column, hence 980, 235.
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
    // Centred, a banner 50 high starts at (720 - 50) / 2 = 335, and the margin is added to that.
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
    // The right edge is exclusive, so two rectangles side by side cannot both contain the same
    // point.
    EXPECT_FALSE(b.contains(b.x + b.width, b.y));
}

TEST(BannerRect, HangsOnTheRealEdgesOfAWiderScreen) {
    const AdRect wide{-160, 0, 1600, 720};  // 20:9, in reference pixels
    EXPECT_EQ(*banner_rect(1, 300, 250, 0, wide), (AdRect{-160, 0, 300, 250}));
    // Code 8 centres within the wide screen: -160 + (1600 - 320) / 2 = 480. Code 9 below ends at
    // the right edge 1440, so it starts at 1440 - 320 = 1120.
    EXPECT_EQ(*banner_rect(8, 320, 50, 0, wide), (AdRect{480, 670, 320, 50}));
    EXPECT_EQ(*banner_rect(9, 320, 50, 0, wide), (AdRect{1120, 670, 320, 50}));
}

TEST(BannerRect, CloseButtonFindsRoomClearOfTheGameButtons) {
    struct Case {
        const char* screen_name;
        AdRect screen;
        const char* buttons_name;
        std::vector<AdRect> buttons;
    };
    const AdRect pause{1190, 20, 70, 70};  // the driving screen's pause button
    const std::vector<AdRect> corners = {{1190, 20, 70, 70},  {1030, 20, 150, 70},
                                         {20, 20, 200, 60},   {1100, 550, 160, 170},
                                         {20, 560, 300, 140}, {470, 600, 340, 100}};
    std::vector<AdRect> top_row;  // a row of buttons right across the top
    // Sixteen touching buttons span x from -160 to 1440 and reach down to y = 120, so none of the
    // screens below has room left in that strip.
    for (int x = -160; x < 1440; x += 100) top_row.push_back({x, 0, 100, 120});
    std::vector<Case> cases;
    // Scaled to 1280 wide, 800x480 becomes 768 high. The 48 extra pixels are split, so y runs from
    // -24 to 744.
    for (auto [name, screen] : {std::pair{"16:9", AdRect{0, 0, 1280, 720}},
                                std::pair{"20:9", AdRect{-160, 0, 1600, 720}},
                                std::pair{"800x480", AdRect{0, -24, 1280, 768}}}) {
        cases.push_back({name, screen, "nothing", {}});
        cases.push_back({name, screen, "a pause button", {pause}});
        cases.push_back({name, screen, "the driving screen's buttons", corners});
        cases.push_back({name, screen, "a full top row", top_row});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen_name) + " with " + c.buttons_name);
        const AdRect b = overlay_close_button(c.screen, c.buttons);
        EXPECT_GE(b.x, c.screen.x);
        EXPECT_GE(b.y, c.screen.y);
        EXPECT_LE(b.x + b.width, c.screen.x + c.screen.width);
        EXPECT_LE(b.y + b.height, c.screen.y + c.screen.height);
        // The button may move to find room, but it must stay at least 64 wide.
        EXPECT_GE(b.width, 64);
        for (const AdRect& g : c.buttons) {
            // Strict comparisons let the button touch a game button's edge without counting as
            // overlap.
            const bool overlap = b.x < g.x + g.width && g.x < b.x + b.width &&
                                 b.y < g.y + g.height && g.y < b.y + b.height;
            EXPECT_FALSE(overlap) << "over the button at " << g.x << "," << g.y;
        }
        if (c.buttons.empty()) {  // the usual place: the top-right corner
            EXPECT_EQ(b.x + b.width, c.screen.x + c.screen.width - 16);
            EXPECT_EQ(b.y, c.screen.y + 16);
        }
    }
}

}  // namespace
}  // namespace qv
