/*
 * Makes procedural images on the CPU, with no window or GL context, and checks them by reading
 * their pixels. The generators take a size, often a seed, and looks such as line or joint
 * settings. The expectations are mostly loose thresholds at chosen pixels, so noise may vary while
 * the layout may not. The two helpers turn pixels into brightness figures, for comparing joints
 * with middles and one column with another. The sample coordinates follow from the sizes and
 * counts passed in, so changing one means working out the other again.
 */
#include "platform/render/Textures.h"

#include "platform/render/LotTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace qv {
namespace {

// Averages red, green and blue into 0 to 1 and ignores alpha: 200, 150, 100 gives 450 / 765, about
// 0.59.
float brightness(const Bitmap& img, int x, int y) {
    const std::uint8_t* p = img.at(x, y);
    return (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
}

// Mean brightness difference between two pixel columns.
float column_difference(const Bitmap& img, int a, int b) {
    float sum = 0;
    // The absolute value is taken row by row, so a lighter row cannot cancel a darker one.
    for (int y = 0; y < img.height; ++y)
        sum += std::abs(brightness(img, a, y) - brightness(img, b, y));
    return sum / static_cast<float>(img.height);
}

// Two images from seed 1 must match byte for byte, and one from seed 2 must differ somewhere.
TEST(Textures, SeededTexturesRepeatExactlyAndDifferBySeed) {
    struct Case {
        const char* name;
        std::function<Bitmap(std::uint32_t)> make;
    };
    const Case cases[] = {
        {"stone", [](std::uint32_t s) { return make_stone(64, s); }},
        {"wood", [](std::uint32_t s) { return make_wood_planks(64, s); }},
        {"asphalt", [](std::uint32_t s) { return make_asphalt(64, s); }},
        {"worn asphalt",
         [](std::uint32_t s) {
             return make_asphalt(64, s, AsphaltLines{}, AsphaltSurface{{0.3f, 0.3f, 0.3f}, 1, 1, 1});
         }},
        {"concrete", [](std::uint32_t s) { return make_concrete(64, s); }},
        {"pillar", [](std::uint32_t s) { return make_striped_pillar(16, 64, s, {{0.5f, 1.0f}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap a = c.make(1), again = c.make(1), other = c.make(2);
        ASSERT_EQ(validate_image(a), "");
        EXPECT_EQ(a.pixels, again.pixels);
        EXPECT_NE(a.pixels, other.pixels);
        // Alpha is the fourth byte of a pixel, hence the start at 3 and the step of 4. The assert
        // stops at the first pixel that is not opaque instead of reporting thousands.
        for (std::size_t i = 3; i < a.pixels.size(); i += 4) ASSERT_EQ(a.pixels[i], 255);
    }
}

// Sizes out of range are clamped, not refused: a side of 1 comes out as 4, and 100000 as 4096.
TEST(Textures, SizesAreKeptInRange) {
    EXPECT_EQ(make_checker(1, 2, {1, 1, 1, 1}, {0, 0, 0, 1}).width, 4);
    EXPECT_EQ(make_solid({0, 0, 0, 1}, 100000).width, 4096);
    const Bitmap solid = make_solid({1, 0, 0, 0.5f});
    ASSERT_EQ(validate_image(solid), "");
    EXPECT_EQ(solid.at(0, 0)[0], 255);
    // 0.5 * 255 is 127.5, so this holds only if channels are rounded; cutting off the fraction
    // would give 127.
    EXPECT_EQ(solid.at(0, 0)[3], 128);
}

TEST(Textures, CheckerStartsWithTheFirstColourTopLeft) {
    // 64 pixels over 4 cells makes cells of 16, so x = 63 falls in cell 3. Red shows the first
    // colour and blue the second.
    const Bitmap img = make_checker(64, 4, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(img.at(0, 0)[0], 255);    // cell (0,0): a
    EXPECT_EQ(img.at(16, 0)[2], 255);   // cell (1,0): b
    EXPECT_EQ(img.at(16, 16)[0], 255);  // cell (1,1): a
    EXPECT_EQ(img.at(63, 0)[2], 255);   // cell (3,0): b
}

TEST(Textures, AsphaltHasDarkGroundAndPaintedBayLines) {
    AsphaltLines lines;
    lines.bays = 2;
    lines.colour = {0.95f, 0.78f, 0.15f, 1.0f};  // yellow
    lines.wear = 0.0f;
    const Bitmap img = make_asphalt(128, 5, lines);
    // Lines at u = 0 (split over both edges) and u = 0.5, end line along the bottom.
    for (int x : {0, 127, 64}) {
        // The paint is about 242, 199, 38 in bytes; the limits of 180, 150 and 80 leave room for
        // noise but not for grey ground.
        const std::uint8_t* p = img.at(x, 40);
        EXPECT_GT(p[0], 180) << "x " << x;
        EXPECT_GT(p[1], 150) << "x " << x;
        EXPECT_LT(p[2], 80) << "x " << x;
    }
    EXPECT_GT(img.at(32, 126)[0], 180);         // end line
    EXPECT_LT(brightness(img, 32, 40), 0.35f);  // bay middle is asphalt
    // Two bays of 64 pixels have their middles at x = 32 and x = 96.
    EXPECT_LT(brightness(img, 96, 60), 0.35f);

    // With no bays and the same seed, not one pixel may pass half brightness, so the end line must
    // go as well.
    lines.bays = 0;
    const Bitmap plain = make_asphalt(128, 5, lines);
    int bright = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) bright += brightness(plain, x, y) > 0.5f;
    EXPECT_EQ(bright, 0);
    // Tiles without a seam: the two edge columns are as alike as neighbouring ones.
    EXPECT_LT(column_difference(plain, 0, 127), column_difference(plain, 0, 64));
}

TEST(Textures, StoneAndWoodShowTheirJoints) {
    // Mortar lines are darker than the middle of a stone tile.
    const Bitmap stone = make_stone(128, 3, 4);
    // Four tiles across 128 pixels are 32 wide, so x = 0 lies on a joint and x = 16 in the middle
    // of a tile, both at the same height.
    EXPECT_LT(brightness(stone, 0, 16), brightness(stone, 16, 16));
    // Gaps between planks run along the width.
    const Bitmap wood = make_wood_planks(128, 3, 4);
    float gap = 0, middle = 0;
    // Planks are 32 rows high: row 32 is a gap and row 48 the middle of a plank. Summing whole
    // rows evens out the grain, and as only the ratio counts, neither sum is divided by the width.
    for (int x = 0; x < 128; ++x) gap += brightness(wood, x, 32), middle += brightness(wood, x, 48);
    EXPECT_LT(gap, middle * 0.6f);
    const std::uint8_t* p = wood.at(10, 48);
    EXPECT_GT(p[0], p[2]);  // brown, not grey
}

TEST(Textures, ConcreteShowsItsJointsAndWrapsWithoutASeam) {
    ConcreteLook look;
    look.slabs = 2;
    look.joint = 0.03f;
    // Stains are turned off so that they cannot darken a sampled slab middle or set the two slabs
    // apart.
    look.stains = 0.0f;
    const Bitmap img = make_concrete(128, 4, look);
    // Joints at 0 (split over the edges) and at the middle; slab middles at a quarter.
    for (int x : {0, 127, 64}) EXPECT_LT(brightness(img, x, 32), brightness(img, 32, 32) * 0.7f);
    EXPECT_LT(brightness(img, 32, 64), brightness(img, 32, 32) * 0.7f);
    // Column 111 mirrors column 16 (127 - 16), so each lies 16 pixels in from its own outer edge.
    EXPECT_LT(column_difference(img, 16, 111), 0.08f) << "left and right slabs alike";
}

TEST(Textures, PillarStripesFillTheirBandsOnly) {
    const Bitmap img = make_striped_pillar(64, 256, 1, {{0.75f, 1.0f}});
    int yellow = 0, dark = 0, other = 0;
    // The band covers 0.75 to 1.0 of 256 rows, from row 192 down. Starting at 200 keeps clear of
    // its upper edge.
    for (int y = 200; y < 256; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t* p = img.at(x, y);
            if (p[0] > 200 && p[1] > 150 && p[2] < 80) ++yellow;
            else if (p[0] < 60 && p[1] < 60) ++dark;
            else ++other;
        }
    }
    // Half and half, but for the pixels softened on the stripes' edges.
    EXPECT_GT(yellow, 64 * 56 * 4 / 10);
    EXPECT_GT(dark, 64 * 56 * 4 / 10);
    for (int x = 0; x < 64; ++x) {
        const std::uint8_t* p = img.at(x, 100);  // concrete above the band: a light grey
        EXPECT_LT(std::abs(int(p[0]) - int(p[2])), 30);
        EXPECT_GT(p[1], 150);
    }
}

TEST(Textures, SignFacesAreBlueWithWhiteSymbolsEachItsOwn) {
    constexpr int kCell = 64;
    const Bitmap img = make_sign_faces(kCell);
    const int faces = static_cast<int>(SignFace::count);
    // The faces lie side by side in one row, so face f starts at x = f * kCell.
    ASSERT_EQ(img.width, kCell * faces);
    std::vector<std::vector<std::uint8_t>> symbols;
    for (int f = 0; f < faces; ++f) {
        SCOPED_TRACE(f);
        int blue = 0, white = 0;
        std::vector<std::uint8_t> mask;
        // Inside the white rim: the blue field and the symbol only.
        for (int y = 8; y < kCell - 8; ++y) {
            for (int x = 8; x < kCell - 8; ++x) {
                const std::uint8_t* p = img.at(f * kCell + x, y);
                const bool is_white = p[0] > 200 && p[1] > 200 && p[2] > 200;
                blue += p[2] > 150 && p[0] < 80;
                white += is_white;
                // The mask keeps only where white is, so two faces that differ merely in their
                // shade of blue would still count as the same symbol.
                mask.push_back(is_white);
            }
        }
        EXPECT_GT(blue, white) << "a symbol on a field";
        // The inner area is 48 by 48 pixels, so a symbol needs more than 192 white ones.
        EXPECT_GT(white, 48 * 48 / 12) << "a symbol that shows";
        // Comparing with the faces already stored covers each pair once.
        for (const auto& other : symbols) EXPECT_NE(mask, other);
        symbols.push_back(std::move(mask));
    }
}

TEST(Textures, MipChainHalvesDownToOneTexelKeepingTheMean) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<glm::ivec2> sizes;
    };
    const Case cases[] = {
        {"square", 8, 8, {{4, 4}, {2, 2}, {1, 1}}},
        {"wide and odd: sizes round down, never below 1", 5, 2, {{2, 1}, {1, 1}}},
        {"one texel: nothing below it", 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap image(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) image.at(x, y)[0] = (x + y) % 2 ? 200 : 100;
        const std::vector<Bitmap> mips = make_mip_chain(image);
        // An assert, because the loop below indexes c.sizes by mip level.
        ASSERT_EQ(mips.size(), c.sizes.size());
        for (std::size_t i = 0; i < mips.size(); ++i) {
            // The chain leaves out the source image, which is level 0, so its first entry is level
            // 1.
            EXPECT_EQ(glm::ivec2(mips[i].width, mips[i].height), c.sizes[i]) << "level " << i + 1;
            EXPECT_EQ(validate_image(mips[i]), "");
        }
    }
    // A fine checker of 100 and 200 averages to 150 at every level of an even square.
    Bitmap fine(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) fine.at(x, y)[1] = (x + y) % 2 ? 200 : 100;
    // Any 2 by 2 block holds two texels of 100 and two of 200, and 600 / 4 is 150. From then on
    // the levels are uniform, so one texel speaks for the level.
    for (const Bitmap& level : make_mip_chain(fine)) EXPECT_EQ(level.at(0, 0)[1], 150);
    EXPECT_TRUE(make_mip_chain(Bitmap{}).empty()) << "an empty image has no chain";
}

}  // namespace
}  // namespace qv
