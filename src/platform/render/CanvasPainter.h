/*
 * Implements the widgets' painter interface on top of a Renderer that it borrows and does not own.
 * The owner can set the bold font and the upload hook, both public, before drawing.
 */
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiPainter.h"

namespace qv {

// Screen widgets drawn with the renderer's 2D canvas.
class CanvasPainter : public UiPainter {
public:
    explicit CanvasPainter(Renderer& r) : r_(r) {}

    void fill(const UiBox& b, const glm::vec4& colour, float radius) override;
    void image(const UiBox& b, int texture, const glm::vec4& tint, ImageFill mode,
               float fill) override;
    void polygon(std::span<const glm::vec2> outline, const glm::vec4& colour) override;
    float text_width(std::string_view text, float size, bool bold) override;
    void text(const UiBox& b, std::string_view raw, float size, const glm::vec4& colour,
              TextAlignment align, bool bold) override;

    FontHandle bold_;
    // May be left empty. It is called on each draw of a texture that is found, not just the first.
    std::function<void(TextureAsset&)> upload;  // before an image's first draw

private:
    std::string wrap(std::string_view text, float size, FontHandle font, float width) const;

    Renderer& r_;
    // Kept as a member because the text being drawn may be a view into it.
    std::string wrapped_;
};

}  // namespace qv
