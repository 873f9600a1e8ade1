#include "platform/render/Font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/Utf8.h"

namespace qv {
namespace {

const std::string kFontDir = QV_TEST_FONT_DIR;

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // A broken sequence gives one replacement per byte, not one for the whole: the euro sign cut
    // to two of its three bytes gives two, and the encoded surrogate gives three. The byte after a
    // fault is decoded afresh, so the x behind the stray continuation survives.
    const Case cases[] = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC!", {0x20AC, '!'}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"cut short at the end", "a\xE2\x82", {'a', kReplacementChar, kReplacementChar}},
        {"overlong slash", "\xC0\xAF", {kReplacementChar, kReplacementChar}},
        {"surrogate", "\xED\xA0\x80", {kReplacementChar, kReplacementChar, kReplacementChar}},
        {"stray continuation", "\x80x", {kReplacementChar, 'x'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> got;
        // next_codepoint moves i on itself, so the loop ends only if broken input advances it too.
        for (std::size_t i = 0; i < c.bytes.size();) got.push_back(next_codepoint(c.bytes, i));
        EXPECT_EQ(got, c.expected);
    }
}

class FontTest : public ::testing::Test {
protected:
    // release() hands the font to a raw static pointer, which TearDownTestSuite deletes after the
    // last test.
    static void SetUpTestSuite() {
        std::string error;
        font_ = Font::load(kFontDir + "/DejaVuSans.ttf", &error).release();
        ASSERT_NE(font_, nullptr) << error;
    }
    static void TearDownTestSuite() { delete font_; }
    static inline Font* font_ = nullptr;
};

TEST_F(FontTest, MeasuresLinesAndScalesWithSize) {
    const Font& f = *font_;
    const glm::vec2 one = f.measure("Parking", 20.0f);
    EXPECT_GT(one.x, 40.0f);
    EXPECT_NEAR(one.y, f.line_height(20.0f), 1e-4f);
    EXPECT_NEAR(f.measure("Parking", 40.0f).x, one.x * 2.0f, 0.01f);
    EXPECT_GT(f.measure("Parking lot", 20.0f).x, one.x);
    // Lines stack; the widest one sets the width.
    const glm::vec2 two = f.measure("Parking\nlot", 20.0f);
    EXPECT_NEAR(two.x, one.x, 1e-4f);
    EXPECT_NEAR(two.y, 2.0f * one.y, 1e-4f);
    // Empty text has no height either, not the height of one blank line.
    EXPECT_EQ(f.measure("", 20.0f), glm::vec2(0.0f));
    // DejaVu's ascent and descent span more than the em.
    EXPECT_GT(f.ascent(20.0f) - f.descent(20.0f), 20.0f);
    // Descent is measured upwards from the baseline, hence negative, and ascent minus descent is
    // the full height.
    EXPECT_LT(f.descent(20.0f), 0.0f);
}

TEST_F(FontTest, UnknownAndBrokenTextStillLaysOut) {
    const Font& f = *font_;
    EXPECT_NE(f.glyph_index(U'€'), 0);
    EXPECT_NE(f.glyph_index(U'Ä'), 0);
    EXPECT_EQ(f.glyph_index(0x10FFFD), 0);  // private use: the missing-glyph box
    // The two invalid bytes are laid out as visible glyphs, so they widen the line.
    EXPECT_GT(f.measure("\xFF\xFE broken", 16.0f).x, f.measure(" broken", 16.0f).x);
    // Control characters take no room.
    EXPECT_NEAR(f.measure("a\tb\r", 16.0f).x, f.measure("ab", 16.0f).x, 1e-4f);
}

TEST_F(FontTest, BakesDistanceFieldsWithTheOutlineAtHalf) {
    Font::Bitmap b;
    ASSERT_TRUE(font_->bake(font_->glyph_index('O'), b));
    EXPECT_EQ(b.pixels.size(), static_cast<std::size_t>(b.width) * b.height);
    EXPECT_LT(b.y_offset, 0);  // the bitmap starts above the baseline
    // Far outside the outline the field is low; on the ring of the O it is high.
    EXPECT_LT(b.pixels[0], 40);
    // The outline sits at about half the byte range, so values over 128 are pixels inside the
    // letter's stroke.
    int inside = 0;
    for (std::uint8_t v : b.pixels) inside += v > 128;
    EXPECT_GT(inside, 50);
    // A space has no outline to bake, and bake() tells so by returning false.
    EXPECT_FALSE(font_->bake(font_->glyph_index(' '), b));
}

TEST(FontLoad, ReportsWhatIsWrongWithTheFile) {
    std::string error;
    EXPECT_EQ(Font::load("/no/such/font.ttf", &error), nullptr);
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;

    // A name of this process's own: the sanitizer's tree runs the same test at the same time.
    const auto path = std::filesystem::temp_directory_path() /
                      ("qv_not_a_font-" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(path) << "this is plain text, long enough to pass for a header";
    EXPECT_EQ(Font::load(path.string(), &error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    std::filesystem::remove(path);
}

TEST_F(FontTest, AtlasFillsUpThenStartsAfresh) {
    GlyphAtlas atlas(128);  // room for a handful of 48 px glyphs only
    int added = 0;
    const AtlasGlyph* g = nullptr;
    for (char c = 'A'; c <= 'Z'; ++c) {
        g = atlas.add(1, font_->glyph_index(c), *font_);
        if (!g) break;
        ++added;
        EXPECT_TRUE(g->drawable);
        EXPECT_LE(g->uv1.x, 1.0f);
        EXPECT_LE(g->uv1.y, 1.0f);
        EXPECT_NE(atlas.find(1, font_->glyph_index(c)), nullptr);
        EXPECT_EQ(atlas.find(2, font_->glyph_index(c)), nullptr);  // fonts do not share entries
    }
    // A null g means that the loop broke off. Had the 26 letters fitted, g would still point to
    // the entry of the Z.
    ASSERT_EQ(g, nullptr) << "expected the small atlas to run out";
    EXPECT_GT(added, 2);
    // With the flag lowered first, a dirty atlas afterwards can only come from clear().
    atlas.mark_clean();
    atlas.clear();
    EXPECT_TRUE(atlas.dirty());
    EXPECT_EQ(atlas.find(1, font_->glyph_index('A')), nullptr);
    EXPECT_NE(atlas.add(1, font_->glyph_index('Z'), *font_), nullptr);
    const AtlasGlyph* space = atlas.add(1, font_->glyph_index(' '), *font_);
    // A space gets an entry without pixels, so a null result from add() keeps its one meaning
    // here: no room.
    ASSERT_NE(space, nullptr);
    EXPECT_FALSE(space->drawable);
}

// Baking side by side packs exactly what baking one by one does, in the order asked, each glyph
// once (repeats and the space included); in an atlas too small it stops when full, and what it
// placed is still what one by one would have placed.
TEST_F(FontTest, AddAllPacksAsAddOneByOne) {
    const struct {
        const char* what;
        int atlas_size;
        const char* text;
    } cases[] = {
        {"room for all", 512, "Quorvale, parking! Quorvale"},
        {"fills up", 128, "ABCDEFGHIJKLMNOP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> glyphs;
        for (const char* p = c.text; *p; ++p) glyphs.push_back(font_->glyph_index(*p));
        GlyphAtlas together(c.atlas_size), one_by_one(c.atlas_size);
        together.add_all(1, glyphs, *font_);
        for (int g : glyphs) {
            // The find() skips repeats, and the break stops at the first glyph that does not fit,
            // as add_all must. Going on would let a later, narrower glyph slip in and the two
            // atlases differ.
            if (!one_by_one.find(1, g) && !one_by_one.add(1, g, *font_)) break;
        }
        EXPECT_EQ(together.pixels(), one_by_one.pixels());
        EXPECT_EQ(together.dirty_end(), one_by_one.dirty_end());
        for (int g : glyphs) {
            const AtlasGlyph* a = together.find(1, g);
            const AtlasGlyph* b = one_by_one.find(1, g);
            // Both must have the glyph or both lack it, which also makes b fit to dereference once
            // a is not null.
            ASSERT_EQ(a != nullptr, b != nullptr);
            if (!a) continue;
            EXPECT_EQ(a->uv0, b->uv0);
            EXPECT_EQ(a->uv1, b->uv1);
            EXPECT_EQ(a->drawable, b->drawable);
        }
    }
}

}  // namespace
}  // namespace qv
