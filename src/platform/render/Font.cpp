/*
 * Reads a whole font file into memory, then answers glyph, metric and bitmap questions from it
 * through stb_truetype. Loading fills the byte buffer first, because the parsed info keeps
 * pointing into it and each later lookup reads through it. Metrics stay in font units and are
 * multiplied by the requested pixel size on use, so one loaded font serves every size. Measuring
 * builds on line widths, which in turn add up advances and kerning.
 */
#include "platform/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/render/Utf8.h"

namespace qv {

std::unique_ptr<Font> Font::load(const std::string& path, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = "font '" + path + "': " + why;
        return nullptr;
    };
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(std::strerror(errno));
    std::unique_ptr<Font> font(new Font());
    // Read in one go into storage of the file's size: growing it chunk by chunk copied the
    // font's megabyte several times over at start-up.
    long size = -1;
    // size stays -1 when the seek fails; data_ is then left empty and the length check below
    // rejects the file.
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    if (size > 0) {
        font->data_.resize(static_cast<std::size_t>(size));
        // The second resize trims the buffer to the bytes really read, so a short read leaves no
        // zero padding that would pass as font data.
        font->data_.resize(std::fread(font->data_.data(), 1, font->data_.size(), f));
    }
    std::fclose(f);
    font->info_ = std::make_unique<stbtt_fontinfo>();
    if (font->data_.size() < 12) return fail("file too short for a font");
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), font->data_.data(), offset)) {
        return fail("not a TrueType font");
    }
    font->units_to_em_px_ = stbtt_ScaleForMappingEmToPixels(font->info_.get(), 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font->info_.get(), &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent);
    font->descent_ = static_cast<float>(descent);
    // descent is negative, so subtracting it adds its depth: 800, -200 and a gap of 90 give 1090
    // units.
    font->line_height_ = static_cast<float>(ascent - descent + gap);
    for (int c = 0; c < 128; ++c) font->ascii_[c] = stbtt_FindGlyphIndex(font->info_.get(), c);
    return font;
}

Font::~Font() = default;

int Font::glyph_index(char32_t codepoint) const {
    if (codepoint < 128) return ascii_[codepoint];
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
}

float Font::advance(int glyph, float size_px) const {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &adv, &lsb);
    return static_cast<float>(adv) * scale(size_px);
}

float Font::kerning(int left, int right, float size_px) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) * scale(size_px);
}

float Font::line_width(std::string_view line, float size_px) const {
    float width = 0.0f;
    int prev = -1;
    for (std::size_t i = 0; i < line.size();) {
        const char32_t cp = next_codepoint(line, i);
        // The newline test has to precede the control character test, which would otherwise skip
        // it and run on into the next line. A skipped character leaves prev alone, so kerning
        // still applies between its neighbours.
        if (cp == '\n') break;
        if (cp < 32) continue;  // other control characters take no space
        const int g = glyph_index(cp);
        if (prev >= 0) width += kerning(prev, g, size_px);
        width += advance(g, size_px);
        prev = g;
    }
    return width;
}

glm::vec2 Font::measure(std::string_view text, float size_px) const {
    if (text.empty()) return {0.0f, 0.0f};
    float widest = 0.0f;
    int lines = 1;
    std::size_t start = 0;
    while (true) {
        widest = std::max(widest, line_width(text.substr(start), size_px));
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) break;
        // A trailing newline counts as one more, empty line: "a\n" measures two lines high.
        start = nl + 1;
        ++lines;
    }
    return {widest, line_height(size_px) * static_cast<float>(lines)};
}

// With a padding of 6 the field changes by about 21.3 per pixel: 3 pixels outside the outline
// stores about 64, and 6 pixels outside reaches 0.
bool Font::bake(int glyph, Bitmap& out) const {
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // 128 on the outline, 128 / kPadding per pixel of distance: the field spans the padding.
    unsigned char* sdf = stbtt_GetGlyphSDF(info_.get(), scale(kBakePx), glyph, kPadding, 128,
                                           128.0f / kPadding, &w, &h, &xoff, &yoff);
    if (!sdf) return false;
    out.width = w;
    out.height = h;
    out.x_offset = xoff;
    out.y_offset = yoff;
    out.pixels.assign(sdf, sdf + static_cast<std::size_t>(w) * h);
    stbtt_FreeSDF(sdf, nullptr);
    return true;
}

}  // namespace qv
