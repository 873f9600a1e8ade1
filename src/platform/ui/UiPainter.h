#pragma once

#include <span>
#include <string_view>

#include <glm/glm.hpp>

namespace qv {

// A rectangle in reference points (the 1280x720 reference screen's; origin at its top left, y
// down), which the screen may reach past (see ScreenLayout).
struct UiBox {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool overlaps(const UiBox& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool operator==(const UiBox&) const = default;
};

enum class TextAlignment { Left, Centre, Right };
enum class ImageFill { None, Horizontal, Radial };

// What the screen widgets draw with; the renderer provides it in the windowed build.
class UiPainter {
public:
    virtual ~UiPainter() = default;
    virtual void fill(const UiBox& box, const glm::vec4& colour, float corner_radius) = 0;
    // `texture` < 0 draws the colour alone. `fill` 0..1 shows that fraction of the image.
    virtual void image(const UiBox& box, int texture, const glm::vec4& tint, ImageFill mode,
                       float fill) = 0;
    virtual void text(const UiBox& box, std::string_view text, float size, const glm::vec4& colour,
                      TextAlignment align, bool bold) = 0;
    // A filled outline in reference points that shows whole from its centroid (convex shapes,
    // stars); the icons are built of these.
    virtual void polygon(std::span<const glm::vec2> outline, const glm::vec4& colour) = 0;
    // How wide `text` is drawn at `size` (reference points), its widest line.
    virtual float text_width(std::string_view text, float size, bool bold) = 0;
};

}  // namespace qv
