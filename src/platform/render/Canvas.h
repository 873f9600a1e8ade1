#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/CanvasMapping.h"
#include "platform/render/Font.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderTypes.h"

namespace qv {

// The 2D overlay: quads in reference pixels gathered into batches that break only when the image
// texture or the clip changes (text shares one glyph atlas on its own texture unit). Within a
// batch, each run of quads of one kind is one draw with that kind's shader.
class Canvas {
public:
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool init(const std::string& preamble, int atlas_size, std::string* error);
    FontHandle load_font(const std::string& path, std::string* error);

    void begin(glm::ivec2 target, unsigned white_texture, RenderStats* stats);
    const CanvasMapping& mapping() const { return mapping_; }

    void fill_rect(const Rect& r, glm::vec4 colour);
    void rounded_rect(const Rect& r, float radius, glm::vec4 fill, float border,
                      glm::vec4 border_colour);
    void image(const Rect& r, unsigned texture, glm::vec4 tint, FillMode mode, float fill);
    // A filled outline (reference pixels, either winding) that every point of it can see from
    // its centroid: convex shapes, stars. Its edge fades over one window pixel, so icons are
    // smooth without multisampling.
    void polygon(std::span<const glm::vec2> outline, glm::vec4 colour);
    void text(std::string_view text, glm::vec2 position, float size_px, glm::vec4 colour,
              TextAlign align, FontHandle font);
    glm::vec2 measure(std::string_view text, float size_px, FontHandle font) const;
    // Bakes the glyphs of `text` not baked yet, all at once: a frame's new text at its start,
    // so the atlas goes up once, before the frame's first batch.
    void prepare_text(std::string_view text, FontHandle font);
    void set_clip(std::optional<Rect> clip);

    // Draws what is queued. Called before any 3D pass and at the end of the frame.
    void flush();

private:
    struct QuadVertex {
        glm::vec2 position;  // reference pixels
        glm::vec2 uv;
        std::uint8_t colour[4];
        glm::vec2 local;   // reference pixels from the quad's centre
        glm::vec4 params;  // per mode: radial x fill; rounded x border, yz half size, w radius
        std::uint8_t border[4];  // rounded: the border's colour
    };
    using Mode = shaders::CanvasMode;
    static constexpr int kMaxQuads = 4096;  // per batch; indices are 16-bit
    struct ModeProgram {
        GlProgram gl;
        int u_mapping = -1, u_target = -1, u_scale = -1;
    };

    const Font* font_for(FontHandle handle, std::uint32_t* id) const;
    const AtlasGlyph* glyph(std::uint32_t font_id, int glyph, const Font& font);
    void use_image(unsigned texture);
    // Four corners of any shape (in order round it), each with its own colour.
    void push_corners(const glm::vec2 (&p)[4], const glm::vec4 (&c)[4]);
    void push_quad(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 colour, Mode mode,
                   glm::vec4 params = glm::vec4(0.0f), glm::vec4 border = glm::vec4(0.0f));
    // The mode's shader, built the first time a quad of that kind is drawn; null (and the
    // driver's reason in error) if it does not build.
    const ModeProgram* program(Mode mode, std::string* error);
    void draw_run(Mode mode, std::size_t first_quad, std::size_t quads);
    // Puts the queued quads into runs of one kind, as few as keep the picture: a quad joins the
    // latest run of its kind when no quad of a run queued since overlaps it. Leaves the quads
    // in run order in `ordered_` and the runs in `runs_`.
    void gather_runs();

    std::string preamble_;
    std::unique_ptr<ModeProgram> programs_[shaders::kCanvasModes];
    std::vector<Mode> modes_;  // of each queued quad
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, atlas_texture_ = 0;
    std::vector<QuadVertex> vertices_;  // reserved once; cleared per batch
    struct Run {
        Mode mode;
        glm::vec4 bounds;                  // x0, y0, x1, y1 over all its quads
        std::vector<std::uint32_t> quads;  // in the order queued
    };
    std::vector<Run> runs_;  // the first runs_used_ are this flush's; the rest kept for reuse
    std::size_t runs_used_ = 0;
    std::vector<QuadVertex> ordered_;
    std::vector<glm::vec2> polygon_shift_;  // kept between polygons
    std::vector<std::unique_ptr<Font>> fonts_;
    std::unique_ptr<GlyphAtlas> atlas_;

    CanvasMapping mapping_;
    glm::ivec2 target_{1, 1};
    unsigned white_ = 0;
    unsigned image_ = 0;        // image texture of the queued batch
    std::optional<Rect> clip_;  // clip of the queued batch, reference pixels
    RenderStats* stats_ = nullptr;
};

}  // namespace qv
