#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace qv {

// A TrueType font read with stb_truetype. Glyphs are baked once as signed distance fields at
// kBakePx and scaled to any size when drawn. Sizes are em sizes in pixels, like a CSS font-size.
// No GL here: layout and measuring work without a window.
class Font {
public:
    static constexpr float kBakePx = 48.0f;  // em size of the baked distance fields
    static constexpr int kPadding = 6;       // pixels of distance field around each glyph

    static std::unique_ptr<Font> load(const std::string& path, std::string* error);
    ~Font();

    // Glyph index for a code point; 0 (the font's "missing" box) when the font lacks it.
    int glyph_index(char32_t codepoint) const;

    float ascent(float size_px) const { return ascent_ * scale(size_px); }    // above baseline
    float descent(float size_px) const { return descent_ * scale(size_px); }  // below, negative
    float line_height(float size_px) const { return line_height_ * scale(size_px); }
    float advance(int glyph, float size_px) const;
    float kerning(int left, int right, float size_px) const;

    // Width of one line (stops at '\n').
    float line_width(std::string_view line, float size_px) const;
    // Widest line and total height (line_height per line).
    glm::vec2 measure(std::string_view text, float size_px) const;

    struct Bitmap {
        std::vector<std::uint8_t> pixels;  // one byte per pixel, 128 on the outline
        int width = 0;
        int height = 0;
        int x_offset = 0;  // from the pen position to the bitmap's left edge, bake pixels
        int y_offset = 0;  // from the baseline to the bitmap's top edge, bake pixels, y down
    };
    // False when the glyph has no outline (a space).
    bool bake(int glyph, Bitmap& out) const;

private:
    Font() = default;
    float scale(float size_px) const { return size_px * units_to_em_px_; }

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float units_to_em_px_ = 0.0f;  // font units -> pixels at a 1 px em
    float ascent_ = 0.0f, descent_ = 0.0f, line_height_ = 0.0f;  // font units
    std::array<int, 128> ascii_{};                               // glyph index per ASCII code
};

}  // namespace qv
