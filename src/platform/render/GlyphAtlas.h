#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/render/Font.h"

namespace qv {

// Where a baked glyph sits in the atlas. Offsets and sizes in the font's bake pixels.
struct AtlasGlyph {
    glm::vec2 uv0{0.0f}, uv1{0.0f};
    glm::vec2 offset{0.0f};  // pen position (on the baseline) -> top-left of the quad, y down
    glm::vec2 size{0.0f};
    bool drawable = false;  // false for spaces: advance only
};

// One-channel texture of distance-field glyphs shared by every font, filled on first use of a
// glyph with shelves. CPU side only; the owner uploads the dirty rows.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int size);

    int size() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    const AtlasGlyph* find(std::uint32_t font_id, int glyph) const;
    // Bakes and packs a glyph. Null when the atlas has no room left (clear it and retry).
    const AtlasGlyph* add(std::uint32_t font_id, int glyph, const Font& font);
    // Bakes the glyphs not in the atlas yet side by side on worker threads (where there are
    // any), then packs them in the order given, as add() would one by one. Stops when the atlas
    // is full; add() then does the rest.
    void add_all(std::uint32_t font_id, std::span<const int> glyphs, const Font& font);
    void clear();

    // Rows [dirty_begin, dirty_end) changed since mark_clean().
    bool dirty() const { return dirty_end_ > dirty_begin_; }
    int dirty_begin() const { return dirty_begin_; }
    int dirty_end() const { return dirty_end_; }
    void mark_clean();

private:
    const AtlasGlyph* place(std::uint32_t font_id, int glyph, const Font::Bitmap* bitmap);

    static std::uint64_t key(std::uint32_t font_id, int glyph) {
        return (static_cast<std::uint64_t>(font_id) << 32) | static_cast<std::uint32_t>(glyph);
    }

    int size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    int shelf_y_ = 0, shelf_h_ = 0, cursor_x_ = 0;
    int dirty_begin_ = 0, dirty_end_ = 0;
};

}  // namespace qv
