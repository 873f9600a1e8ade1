/*
 * Turns the widgets' drawing calls into renderer calls, passing each UiBox on as a Rect with the
 * same numbers. Shapes and images go through directly, while text is first measured and fitted to
 * its box. Measuring and drawing have to use the same font and size, or the chosen wrapping,
 * shrinking and centring would not match what appears.
 */
#include "platform/render/CanvasPainter.h"

namespace qv {

void CanvasPainter::fill(const UiBox& b, const glm::vec4& colour, float radius) {
    if (radius > 0.0f) {
        r_.draw_rounded_rect(Rect{b.x, b.y, b.w, b.h}, radius, colour);
    } else {
        r_.fill_rect(Rect{b.x, b.y, b.w, b.h}, colour);
    }
}

void CanvasPainter::image(const UiBox& b, int texture, const glm::vec4& tint, ImageFill mode,
                          float fill) {
    TextureHandle handle;
    // A negative index, or one with no texture behind it, still draws, with a default handle. The
    // hook runs before gpu is read, so a handle it sets serves this same draw.
    if (TextureAsset* t = texture >= 0 ? ui_texture(texture) : nullptr) {
        if (upload) upload(*t);
        handle = t->gpu;
    }
    const FillMode m = mode == ImageFill::Horizontal ? FillMode::horizontal
                       : mode == ImageFill::Radial   ? FillMode::radial
                                                     : FillMode::none;
    r_.draw_image(Rect{b.x, b.y, b.w, b.h}, handle, tint, m, fill);
}

void CanvasPainter::polygon(std::span<const glm::vec2> outline, const glm::vec4& colour) {
    r_.draw_polygon(outline, colour);
}

float CanvasPainter::text_width(std::string_view text, float size, bool bold) {
    return r_.measure_text(text, size, bold ? bold_ : FontHandle{}).x;
}

void CanvasPainter::text(const UiBox& b, std::string_view raw, float size, const glm::vec4& colour,
                         TextAlignment align, bool bold) {
    const FontHandle font = bold ? bold_ : FontHandle{};
    // Too wide for its box: break between words while lines fit the box's height, and shrink
    // what still does not fit.
    std::string_view text = raw;
    glm::vec2 extent = r_.measure_text(text, size, font);
    // A box without width skips the fitting and its text is drawn at the size asked for.
    if (extent.x > b.w && b.w > 0) {
        wrapped_ = wrap(raw, size, font, b.w);
        const glm::vec2 w = r_.measure_text(wrapped_, size, font);
        if (w.y <= b.h && w.x <= b.w) {
            text = wrapped_;
            extent = w;
        } else {
            // The text is still the unwrapped one here: 250 wide in a box of 200, size 20 becomes
            // 16. Measuring again gives the smaller height for the centring below.
            size *= b.w / extent.x;
            extent = r_.measure_text(text, size, font);
        }
    }
    const float y = b.y + (b.h - extent.y) * 0.5f;
    switch (align) {
        case TextAlignment::Left:
            r_.draw_text(text, {b.x, y}, size, colour, TextAlign::left, font);
            break;
        case TextAlignment::Centre:
            r_.draw_text(text, {b.x + b.w * 0.5f, y}, size, colour, TextAlign::centre, font);
            break;
        case TextAlignment::Right:
            r_.draw_text(text, {b.x + b.w, y}, size, colour, TextAlign::right, font);
            break;
    }
}

std::string CanvasPainter::wrap(std::string_view text, float size, FontHandle font,
                                float width) const {
    std::string out, line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string word(text.substr(pos, end - pos));
        const std::string tried = line.empty() ? word : line + " " + word;
        // A word wider than the box gets a line of its own and is never split, so the caller has
        // to check the result's width as well as its height.
        if (!line.empty() && r_.measure_text(tried, size, font).x > width) {
            out += line + "\n";
            line = word;
        } else {
            line = tried;
        }
        // Steps over the space; after the last word this passes the end and stops the loop.
        pos = end + 1;
    }
    return out + line;
}

}  // namespace qv
