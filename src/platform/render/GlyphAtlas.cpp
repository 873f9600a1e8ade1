/*
 * Packs glyph bitmaps into one square CPU image and remembers where each went. A glyph is looked
 * up with find(); on a miss add() or add_all() bakes it, and both end in place(), which fills
 * shelves from left to right and top to bottom. Changed rows gather in a single dirty range until
 * mark_clean(). Room is freed only by clear(), which also invalidates every entry pointer handed
 * out before.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

namespace qv {

// pixels_ is sized from the clamped size_, which is declared first and so initialised first: a
// request for 10 gives 64 x 64 = 4096 bytes.
GlyphAtlas::GlyphAtlas(int size)
    : size_(std::clamp(size, 64, 8192)), pixels_(static_cast<std::size_t>(size_) * size_, 0) {
    dirty_end_ = size_;  // the first upload sends the whole (empty) texture
}

const AtlasGlyph* GlyphAtlas::find(std::uint32_t font_id, int glyph) const {
    const auto it = glyphs_.find(key(font_id, glyph));
    return it == glyphs_.end() ? nullptr : &it->second;
}

const AtlasGlyph* GlyphAtlas::add(std::uint32_t font_id, int glyph, const Font& font) {
    Font::Bitmap bitmap;
    return place(font_id, glyph, font.bake(glyph, bitmap) ? &bitmap : nullptr);
}

void GlyphAtlas::add_all(std::uint32_t font_id, std::span<const int> glyphs, const Font& font) {
    std::vector<int> missing;
    for (int g : glyphs) {
        // Repeats in the request are dropped here because place() does not look for an existing
        // entry and would spend room on a second copy.
        if (!find(font_id, g) && std::find(missing.begin(), missing.end(), g) == missing.end()) {
            missing.push_back(g);
        }
    }
    if (missing.empty()) return;
    // A glyph takes about a millisecond to bake; a screen of new text takes a dozen or more.
    std::vector<Font::Bitmap> baked(missing.size());
    // Not vector<bool>: that packs flags into shared bytes, and threads writing neighbouring flags
    // would race.
    std::vector<char> drawable(missing.size(), 0);
    const auto bake = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < missing.size(); i += step) {
            drawable[i] = font.bake(missing[i], baked[i]) ? 1 : 0;
        }
    };
#ifdef __EMSCRIPTEN__
    bake(0, 1);  // no worker threads in the page
#else
    const std::size_t workers =
        std::min<std::size_t>(missing.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<void>> running;
    // Workers stride through the list: with 4 of them, worker 1 bakes items 1, 5, 9. This thread
    // takes share 0, and get() waits for the others before their results are read.
    for (std::size_t w = 1; w < workers; ++w) {
        running.push_back(std::async(std::launch::async, bake, w, workers));
    }
    bake(0, workers);
    for (auto& r : running) r.get();
#endif
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (!place(font_id, missing[i], drawable[i] ? &baked[i] : nullptr)) return;
    }
}

// Packs a baked glyph (null: one without an outline, which only advances).
const AtlasGlyph* GlyphAtlas::place(std::uint32_t font_id, int glyph, const Font::Bitmap* baked) {
    AtlasGlyph entry;
    // Stored although it takes no pixels, so that find() hits next time and the glyph is not baked
    // again.
    if (!baked) return &glyphs_.emplace(key(font_id, glyph), entry).first->second;
    const Font::Bitmap& bitmap = *baked;
    constexpr int kGap = 1;  // pixels between glyphs so filtering never bleeds
    const int w = bitmap.width, h = bitmap.height;
    if (w + kGap > size_ || h + kGap > size_) return nullptr;
    // With size 64, cursor 50 and a glyph 20 wide, 50 + 20 + 1 = 71 does not fit, so a new shelf
    // starts below the tallest glyph of this one.
    if (cursor_x_ + w + kGap > size_) {
        shelf_y_ += shelf_h_;
        shelf_h_ = 0;
        cursor_x_ = 0;
    }
    if (shelf_y_ + h + kGap > size_) return nullptr;
    const int x = cursor_x_, y = shelf_y_;
    for (int row = 0; row < h; ++row) {
        std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * size_ + x],
                    &bitmap.pixels[static_cast<std::size_t>(row) * w], static_cast<std::size_t>(w));
    }
    cursor_x_ += w + kGap;
    shelf_h_ = std::max(shelf_h_, h + kGap);
    if (!dirty()) {
        dirty_begin_ = y;
        dirty_end_ = y + h;
    } else {
        // One range covers everything: rows 0 to 10 and 40 to 50 become 0 to 50, untouched rows
        // included.
        dirty_begin_ = std::min(dirty_begin_, y);
        dirty_end_ = std::max(dirty_end_, y + h);
    }
    const float inv = 1.0f / static_cast<float>(size_);
    entry.uv0 = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * inv;
    entry.uv1 = glm::vec2(static_cast<float>(x + w), static_cast<float>(y + h)) * inv;
    entry.offset = {static_cast<float>(bitmap.x_offset), static_cast<float>(bitmap.y_offset)};
    entry.size = {static_cast<float>(w), static_cast<float>(h)};
    entry.drawable = true;
    // unordered_map keeps element addresses when it grows, so this pointer survives later
    // additions.
    return &glyphs_.emplace(key(font_id, glyph), entry).first->second;
}

void GlyphAtlas::clear() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelf_y_ = shelf_h_ = cursor_x_ = 0;
    dirty_begin_ = 0;
    dirty_end_ = size_;
}

void GlyphAtlas::mark_clean() {
    dirty_begin_ = dirty_end_ = 0;
}

}  // namespace qv
