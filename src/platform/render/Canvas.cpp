/*
 * Turns 2D shapes, pictures and text into coloured quads, queues them and draws them with OpenGL
 * in as few draw calls as their overlaps allow. Shapes append four vertices to vertices_ and one
 * entry to modes_ per quad; flush uploads changed atlas rows, lets gather_runs sort the queue into
 * runs of one mode, and issues one indexed draw per run. A batch shares a single image and a
 * single clip, so changing either flushes first, as do a full queue and a full glyph atlas. init
 * must succeed before anything is drawn, begin starts a target, and whatever is still queued at
 * the end waits for a flush.
 */
#include "platform/render/Canvas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/Utf8.h"

namespace qv {

namespace {

// Rounds to the nearest byte after clamping, so 0.5 gives 127.5 + 0.5 = 128 and a colour above 1
// stays at 255 instead of wrapping.
std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Canvas::Canvas() = default;

// Ids still 0 were never created, as when init stopped early, and are skipped. The deletes need
// the GL context to be current.
Canvas::~Canvas() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (atlas_texture_) glDeleteTextures(1, &atlas_texture_);
}

// Builds a mode's shader on first use and keeps it in programs_, which owns the returned pointer.
// The entry is stored before the build, so a failure leaves an entry with id 0 that later calls
// answer with null.
const Canvas::ModeProgram* Canvas::program(Mode mode, std::string* error) {
    std::unique_ptr<ModeProgram>& p = programs_[static_cast<int>(mode)];
    if (p) return p->gl.id() ? p.get() : nullptr;  // a failed build is not retried
    p = std::make_unique<ModeProgram>();
    if (!p->gl.build(preamble_ + shaders::canvas_defines(mode), shaders::kCanvas, error))
        return nullptr;
    // Locations belong to one linked program, so each mode looks up its own.
    p->u_mapping = p->gl.uniform("u_mapping");
    p->u_target = p->gl.uniform("u_target");
    p->u_scale = p->gl.uniform("u_scale");
    // glUniform1i acts on the program in use, hence the glUseProgram. The sampler units are kept
    // by the program and need setting just once: 0 for the image, 1 for the glyph atlas, the same
    // units flush binds.
    glUseProgram(p->gl.id());
    glUniform1i(p->gl.uniform("u_image"), 0);
    glUniform1i(p->gl.uniform("u_atlas"), 1);
    return p.get();
}

bool Canvas::init(const std::string& preamble, int atlas_size, std::string* error) {
    // Stored first because program() puts it in front of every shader it builds, including those
    // built long after init.
    preamble_ = preamble;
    // The plainest kind and the one with the most work are built now, so that a shader this
    // driver refuses shows at creation; the others are built when first drawn.
    if (!program(Mode::plain, error) || !program(Mode::rounded, error)) return false;
    // Room for a full batch up front, so queuing quads does not reallocate in the middle of a
    // frame.
    modes_.reserve(kMaxQuads);
    vertices_.reserve(kMaxQuads * 4);
    ordered_.reserve(kMaxQuads * 4);
    std::vector<std::uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // Each quad is two triangles sharing the diagonal from corner 0 to corner 2; quad 3 gets
        // 12, 13, 14, 12, 14, 15. The indices are 16 bits wide, so kMaxQuads can be at most 16384,
        // whose last vertex is 65535.
        const auto b = static_cast<std::uint16_t>(q * 4);
        indices.insert(indices.end(),
                       {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2), b,
                        static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)});
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, kMaxQuads * 4 * sizeof(QuadVertex), nullptr, GL_STREAM_DRAW);
    // The vertex array records the element buffer binding, so this must happen while vao_ is
    // bound. flush then gets the indices just by binding vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto attrib = [](GLuint index, GLint count, GLenum type, GLboolean norm,
                           std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, type, norm, sizeof(QuadVertex),
                              reinterpret_cast<const void*>(offset));
    };
    // The attribute numbers have to match the inputs of the canvas shader. Both colours are
    // normalised, so bytes 0 to 255 reach it as 0 to 1.
    attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, position));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, uv));
    attrib(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(QuadVertex, colour));
    attrib(3, 2, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, local));
    attrib(4, 4, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, params));
    attrib(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(QuadVertex, border));
    glBindVertexArray(0);

    atlas_ = std::make_unique<GlyphAtlas>(atlas_size);
    glGenTextures(1, &atlas_texture_);
    glBindTexture(GL_TEXTURE_2D, atlas_texture_);
    // One byte of coverage per texel, with no contents yet: rows are filled by flush once the
    // atlas marks them dirty.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_->size(), atlas_->size(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    // There are no mip levels, and the default minifying filter would need them for the texture to
    // be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

FontHandle Canvas::load_font(const std::string& path, std::string* error) {
    std::unique_ptr<Font> font = Font::load(path, error);
    if (!font) return {};
    fonts_.push_back(std::move(font));
    // Handles are the font's position counted from 1, which leaves 0 free to mean no font: the
    // second font loaded is handle 2 and sits at fonts_[1].
    return FontHandle{static_cast<std::uint32_t>(fonts_.size())};
}

const Font* Canvas::font_for(FontHandle handle, std::uint32_t* id) const {
    // An unknown or empty handle falls back to the first font loaded.
    std::uint32_t i = (handle.id >= 1 && handle.id <= fonts_.size()) ? handle.id : 1;
    // True only when no font is loaded at all, since the fallback is 1.
    if (i > fonts_.size()) return nullptr;
    // Gives back the font really used, so that text drawn with an empty handle and with handle 1
    // share the same atlas glyphs.
    if (id) *id = i;
    return fonts_[i - 1].get();
}

// Starts a new target and drops whatever was queued but not flushed. `stats` may be null;
// otherwise it is written to until the next begin and has to live that long.
void Canvas::begin(glm::ivec2 target, unsigned white_texture, RenderStats* stats) {
    // An empty window counts as 1x1, so the mapping is never fitted to a zero size.
    target_ = glm::max(target, glm::ivec2(1));
    mapping_ = CanvasMapping::fit(glm::vec2(target_));
    white_ = white_texture;
    image_ = white_texture;
    clip_.reset();
    stats_ = stats;
    vertices_.clear();
    modes_.clear();
}

void Canvas::use_image(unsigned texture) {
    if (texture != image_) {
        // The queued quads were meant for the old image, so they must be drawn before image_
        // changes.
        flush();
        image_ = texture;
    }
}

// The clip is kept in canvas units and turned into window pixels by flush. An unchanged clip
// returns early, because each flush ends a batch.
void Canvas::set_clip(std::optional<Rect> clip) {
    const bool same = clip.has_value() == clip_.has_value() &&
                      (!clip || (clip->x == clip_->x && clip->y == clip_->y &&
                                 clip->w == clip_->w && clip->h == clip_->h));
    if (same) return;
    flush();
    clip_ = clip;
}

void Canvas::push_quad(const Rect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 colour, Mode mode,
                       glm::vec4 params, glm::vec4 border) {
    // Flushing before the append keeps a batch within the vertex and index buffers, both sized for
    // kMaxQuads.
    if (vertices_.size() + 4 > static_cast<std::size_t>(kMaxQuads) * 4) flush();
    const std::uint8_t c[4] = {to_byte(colour.r), to_byte(colour.g), to_byte(colour.b),
                               to_byte(colour.a)};
    const std::uint8_t b[4] = {to_byte(border.r), to_byte(border.g), to_byte(border.b),
                               to_byte(border.a)};
    // `local` is the corner's offset from the rect's centre, from -h to +h, so the shader can
    // measure distances to the edges in canvas units whatever the rect's position.
    const glm::vec2 h(r.w * 0.5f, r.h * 0.5f);
    const auto vertex = [&](glm::vec2 p, glm::vec2 uv, glm::vec2 local) {
        vertices_.push_back(
            {p, uv, {c[0], c[1], c[2], c[3]}, local, params, {b[0], b[1], b[2], b[3]}});
    };
    // Corners run top left, top right, bottom right, bottom left, the order the shared index
    // pattern expects.
    vertex({r.x, r.y}, uv0, {-h.x, -h.y});
    vertex({r.x + r.w, r.y}, {uv1.x, uv0.y}, {h.x, -h.y});
    vertex({r.x + r.w, r.y + r.h}, uv1, {h.x, h.y});
    vertex({r.x, r.y + r.h}, {uv0.x, uv1.y}, {-h.x, h.y});
    // One mode per four vertices: gather_runs finds quad q's corners at vertices_[q * 4], so the
    // two lists must grow together.
    modes_.push_back(mode);
    if (stats_) ++stats_->canvas_quads;
}

void Canvas::fill_rect(const Rect& r, glm::vec4 colour) {
    if (r.w <= 0.0f || r.h <= 0.0f || colour.a <= 0.0f) return;
    push_quad(r, {0, 0}, {1, 1}, colour, Mode::plain);
}

void Canvas::rounded_rect(const Rect& r, float radius, glm::vec4 fill, float border,
                          glm::vec4 border_colour) {
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const float max_radius = std::min(r.w, r.h) * 0.5f;
    // Half the shorter side is the most a corner can take: a 100 x 40 rect asked for radius 50
    // gets 20.
    radius = std::clamp(radius, 0.0f, max_radius);
    // The border lies inside the rect; one quad draws both, the fill inside the border's inner
    // edge (whose corners are rounded by the radius less the border).
    if (!(border > 0.0f) || border_colour.a <= 0.0f) border = 0.0f;
    // A clear fill with a visible border still draws, as an outline.
    if (border <= 0.0f && fill.a <= 0.0f) return;
    push_quad(r, {0, 0}, {1, 1}, fill, Mode::rounded, {border, r.w * 0.5f, r.h * 0.5f, radius},
              border_colour);
}

void Canvas::image(const Rect& r, unsigned texture, glm::vec4 tint, FillMode mode, float fill) {
    if (r.w <= 0.0f || r.h <= 0.0f || tint.a <= 0.0f) return;
    // A fill that is not finite, such as 0 / 0 from a bar without a maximum, counts as empty.
    fill = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
    if (mode != FillMode::none && fill <= 0.0f) return;
    // An empty texture is plain white: no texture to read.
    const Mode image_mode = texture ? Mode::image : Mode::plain;
    if (texture) use_image(texture);
    switch (mode) {
        case FillMode::none:
            push_quad(r, {0, 0}, {1, 1}, tint, image_mode);
            break;
        case FillMode::horizontal:
            // The rect and its texture range are cut by the same share, so the picture is cropped
            // and not squeezed: a 200 wide bar at 0.25 is 50 wide and shows u from 0 to 0.25.
            push_quad({r.x, r.y, r.w * fill, r.h}, {0, 0}, {fill, 1}, tint, image_mode);
            break;
        case FillMode::radial:
            // Radial quads go through a mode that is not switched for a missing texture, so the
            // white texture stands in. The whole rect is drawn and the share goes to the shader in
            // params.
            if (!texture) use_image(white_);
            push_quad(r, {0, 0}, {1, 1}, tint, Mode::radial, {0, fill, 0, 0});
            break;
    }
}

// Like push_quad, but with free corners and a colour for each; polygon needs both. The corners
// must go round the quad, as the index pattern splits it along p[0] to p[2].
void Canvas::push_corners(const glm::vec2 (&p)[4], const glm::vec4 (&c)[4]) {
    if (vertices_.size() + 4 > static_cast<std::size_t>(kMaxQuads) * 4) flush();
    for (int k = 0; k < 4; ++k) {
        vertices_.push_back({p[k],
                             {0, 0},
                             {to_byte(c[k].r), to_byte(c[k].g), to_byte(c[k].b), to_byte(c[k].a)},
                             {0, 0},
                             glm::vec4(0.0f),
                             {0, 0, 0, 0}});
    }
    modes_.push_back(Mode::plain);
    if (stats_) ++stats_->canvas_quads;
}

// Draws a filled outline with a soft edge: a solid fan pulled in by half a window pixel, then a
// ring of quads fading to clear half a pixel outside. The fan starts from the mean of the corners,
// so the outline must be one whose every corner is visible from there, as in a convex shape.
// Either winding works.
void Canvas::polygon(std::span<const glm::vec2> outline, glm::vec4 colour) {
    const std::size_t n = outline.size();
    if (n < 3 || colour.a <= 0.0f) return;
    glm::vec2 centre(0.0f);
    float area = 0.0f;  // twice the signed area: its sign says the winding
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        if (!std::isfinite(a.x) || !std::isfinite(a.y)) return;
        centre += a;
        area += a.x * b.y - b.x * a.y;
    }
    // Corners all on one line enclose nothing and give no winding to tell inside from outside.
    if (std::abs(area) < 1e-6f) return;
    centre /= static_cast<float>(n);
    const float side = area > 0.0f ? 1.0f : -1.0f;
    // The fringe is one window pixel wide, half inside the outline and half outside it.
    const float half = 0.5f / std::max(mapping_.scale(), 1e-3f);
    // The unit normal pointing out of the shape; `side` flips it for the other winding. Two equal
    // corners give a zero normal instead of a division by zero.
    const auto normal = [&](glm::vec2 a, glm::vec2 b) {
        const glm::vec2 d = b - a;
        const float len = glm::length(d);
        return len > 0.0f ? glm::vec2(d.y, -d.x) * (side / len) : glm::vec2(0.0f);
    };
    // Each corner moves along the mean of its edges' normals, far enough that both edges move
    // by `half`; capped so a sharp tip does not spike.
    std::vector<glm::vec2>& shift = polygon_shift_;
    shift.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = normal(outline[(i + n - 1) % n], outline[i]);
        const glm::vec2 b = normal(outline[i], outline[(i + 1) % n]);
        glm::vec2 m = a + b;
        const float len = glm::length(m);
        // Where the outline folds straight back the two normals cancel, and the second edge's own
        // normal is used.
        m = len > 1e-4f ? m / len : b;
        // At a square corner the dot product is 0.707, so the corner moves 1.41 * half and each
        // edge exactly half. The floor of 0.35 limits the move to about 2.86 * half.
        const float cos_half = std::max(glm::dot(m, b), 0.35f);
        shift[i] = m * (half / cos_half);
    }
    // Keeps the colour and drops only the alpha, so the fringe does not darken towards black as it
    // fades.
    const glm::vec4 clear(colour.r, colour.g, colour.b, 0.0f);
    const glm::vec4 solid[4] = {colour, colour, colour, colour};
    // The inside as a fan from the centre, two triangles a quad.
    for (std::size_t i = 0; i < n; i += 2) {
        const glm::vec2 p1 = outline[i] - shift[i];
        const glm::vec2 p2 = outline[(i + 1) % n] - shift[(i + 1) % n];
        // With 5 corners the last step has only the edge from corner 4 to corner 0 left, so p3
        // repeats p2 and the second triangle has no area. With 4 corners the step at i = 2 wraps
        // to corner 0 and uses both triangles.
        const glm::vec2 p3 = i + 2 <= n ? outline[(i + 2) % n] - shift[(i + 2) % n] : p2;
        const glm::vec2 q[4] = {centre, p1, p2, p3};
        push_corners(q, solid);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const glm::vec2 q[4] = {outline[i] - shift[i], outline[j] - shift[j], outline[j] + shift[j],
                                outline[i] + shift[i]};
        const glm::vec4 c[4] = {colour, colour, clear, clear};
        push_corners(q, c);
    }
}

// Finds a glyph in the atlas or adds it. Clearing the atlas reuses its space, so quads already
// queued must be drawn first or they would show other glyphs. May still return null when even an
// empty atlas does not take the glyph.
const AtlasGlyph* Canvas::glyph(std::uint32_t font_id, int glyph_index, const Font& font) {
    if (const AtlasGlyph* g = atlas_->find(font_id, glyph_index)) return g;
    if (const AtlasGlyph* g = atlas_->add(font_id, glyph_index, font)) return g;
    // Atlas full: draw what is queued with the glyphs it has, then start it afresh.
    flush();
    atlas_->clear();
    return atlas_->add(font_id, glyph_index, font);
}

// Lays out each line from left to right with `position` at the top of the first line; x is the
// line's left end, middle or right end depending on `align`. Glyphs are queued as quads, and a
// full queue or atlas may flush on the way.
void Canvas::text(std::string_view text, glm::vec2 position, float size_px, glm::vec4 colour,
                  TextAlign align, FontHandle font_handle) {
    std::uint32_t font_id = 0;
    const Font* font = font_for(font_handle, &font_id);
    if (!font || text.empty() || !(size_px > 0.0f) || colour.a <= 0.0f) return;
    // Atlas glyphs are baked at kBakePx, so their offsets and sizes are scaled by this to reach
    // the wanted size.
    const float k = size_px / Font::kBakePx;
    const float line_height = font->line_height(size_px);
    const float ascent = font->ascent(size_px);
    const float scale = mapping_.scale();
    const float offset_y = mapping_.offset().y;
    float line_top = position.y;
    std::size_t start = 0;
    // `<=` lets a text ending in a newline run once more with an empty last line; substr accepts a
    // start equal to the size.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        float x = position.x;
        if (align != TextAlign::left) {
            const float w = font->line_width(line, size_px);
            x -= align == TextAlign::centre ? w * 0.5f : w;
        }
        // Baseline on a whole window pixel keeps small text crisp.
        const float baseline =
            (std::round((line_top + ascent) * scale + offset_y) - offset_y) / scale;
        // Kerning needs a left neighbour, so it starts anew on each line.
        int prev = -1;
        for (std::size_t i = 0; i < line.size();) {
            const char32_t cp = next_codepoint(line, i);
            // Control characters take no room and do not break the kerning pair around them;
            // next_codepoint has already moved `i` on.
            if (cp < 32) continue;
            const int g = font->glyph_index(cp);
            if (prev >= 0) x += font->kerning(prev, g, size_px);
            prev = g;
            const AtlasGlyph* entry = glyph(font_id, g, *font);
            if (entry && entry->drawable) {
                const Rect quad{x + entry->offset.x * k, baseline + entry->offset.y * k,
                                entry->size.x * k, entry->size.y * k};
                push_quad(quad, entry->uv0, entry->uv1, colour, Mode::text);
            }
            // Outside the test above, so a glyph with nothing to draw or no place in the atlas
            // still moves the pen and the rest of the line keeps its position.
            x += font->advance(g, size_px);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
        line_top += line_height;
    }
}

// Puts a text's glyphs in the atlas ahead of drawing, skipping the same control characters as
// text(). No GL call is made here: the pixels go up with the next flush that has quads.
void Canvas::prepare_text(std::string_view text, FontHandle font_handle) {
    std::uint32_t font_id = 0;
    const Font* font = font_for(font_handle, &font_id);
    if (!font) return;
    std::vector<int> glyphs;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = next_codepoint(text, i);
        if (cp >= 32) glyphs.push_back(font->glyph_index(cp));
    }
    atlas_->add_all(font_id, glyphs, *font);
}

// Uses the same font fallback as text(), and neither queues quads nor touches the atlas.
glm::vec2 Canvas::measure(std::string_view text, float size_px, FontHandle font_handle) const {
    const Font* font = font_for(font_handle, nullptr);
    if (!font || !(size_px > 0.0f)) return {0.0f, 0.0f};
    return font->measure(text, size_px);
}

// Draws quads that lie next to each other in the uploaded buffer. Uniforms are set for each run
// because every mode has its own program. If that program failed to build, the run is left out.
void Canvas::draw_run(Mode mode, std::size_t first_quad, std::size_t quads) {
    const ModeProgram* p = program(mode, nullptr);
    if (!p) return;
    glUseProgram(p->gl.id());
    glUniform3f(p->u_mapping, mapping_.scale(), mapping_.offset().x, mapping_.offset().y);
    glUniform2f(p->u_target, static_cast<float>(target_.x), static_cast<float>(target_.y));
    glUniform1f(p->u_scale, mapping_.scale());
    // Six indices a quad, with the offset in bytes: starting at quad 3, two quads read 12 indices
    // from byte 36.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(first_quad * 6 * sizeof(std::uint16_t)));
    if (stats_) ++stats_->draw_calls;
}

// Groups the queued quads by mode without changing what is seen: a quad may move ahead of a run
// only if it overlaps none of that run's quads. Panel, label, then a second panel clear of the
// label makes two runs, both panels first; if the second panel covers the label, it needs a third
// run. The result is runs_ up to runs_used_, and ordered_ with the vertices in run order.
void Canvas::gather_runs() {
    // How far back a quad looks for a run to join; the HUD's few dozen runs fit well inside.
    constexpr std::size_t kLookBack = 48;
    const auto bounds_of = [&](std::size_t q) {
        // All four corners: a polygon's quads are not rects.
        glm::vec2 lo = vertices_[q * 4].position, hi = lo;
        for (int k = 1; k < 4; ++k) {
            lo = glm::min(lo, vertices_[q * 4 + k].position);
            hi = glm::max(hi, vertices_[q * 4 + k].position);
        }
        return glm::vec4(lo, hi);
    };
    const auto overlap = [](const glm::vec4& a, const glm::vec4& b) {
        // Strict comparisons: quads that merely share an edge do not overlap and can still be
        // reordered.
        return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
    };
    std::size_t used = 0;  // runs_ keeps its vectors between flushes
    const auto run_overlaps = [&](const Run& run, const glm::vec4& box) {
        // The run's outer box is a cheap first test; it may cover gaps between quads, so a hit is
        // then checked quad by quad.
        if (!overlap(run.bounds, box)) return false;
        for (std::uint32_t q : run.quads)
            if (overlap(bounds_of(q), box)) return true;
        return false;
    };
    for (std::size_t q = 0; q < modes_.size(); ++q) {
        const glm::vec4 box = bounds_of(q);
        Run* join = nullptr;
        for (std::size_t r = used; r > 0 && used - r < kLookBack; --r) {
            Run& run = runs_[r - 1];
            // Tested before the overlap, since a run keeps its quads in queue order and a quad
            // joining at the end still lands on top of those it covers.
            if (run.mode == modes_[q]) {
                join = &run;
                break;
            }
            // Joining anything older would draw this quad beneath something it should cover, so
            // the search ends and a new run begins.
            if (run_overlaps(run, box)) break;
        }
        if (join) {
            join->bounds = glm::vec4(glm::min(glm::vec2(join->bounds), glm::vec2(box)),
                                     glm::max(glm::vec2(join->bounds.z, join->bounds.w),
                                              glm::vec2(box.z, box.w)));
        } else {
            // Grows runs_ before taking the pointer, as growth can move the runs. A reused run
            // still holds the last flush's quads, hence the clear below.
            if (used == runs_.size()) runs_.emplace_back();
            join = &runs_[used++];
            join->mode = modes_[q];
            join->bounds = box;
            join->quads.clear();
        }
        join->quads.push_back(static_cast<std::uint32_t>(q));
    }
    runs_used_ = used;
    ordered_.clear();
    for (std::size_t r = 0; r < used; ++r)
        for (std::uint32_t q : runs_[r].quads)
            ordered_.insert(ordered_.end(), vertices_.begin() + q * 4,
                            vertices_.begin() + q * 4 + 4);
}

// Draws the queue and empties it, while image_ and clip_ stay for the next batch. With nothing
// queued it returns before the atlas upload, and the rows stay dirty until a later flush.
void Canvas::flush() {
    if (vertices_.empty()) return;
    if (atlas_->dirty()) {
        glBindTexture(GL_TEXTURE_2D, atlas_texture_);
        // Rows are one byte per texel and tightly packed, so the default alignment of 4 could
        // misread them; it is put back afterwards.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const int y0 = atlas_->dirty_begin(), rows = atlas_->dirty_end() - y0;
        // Sends full-width rows, only from the first to the last one changed.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, atlas_->size(), rows, GL_RED, GL_UNSIGNED_BYTE,
                        atlas_->pixels().data() + static_cast<std::size_t>(y0) * atlas_->size());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        atlas_->mark_clean();
    }
    glViewport(0, 0, target_.x, target_.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a solid target stays solid: 0.5 over 1 gives 0.5 + 0.5 =
    // 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (clip_) {
        const Rect w = mapping_.to_window(*clip_);
        // Rounded outwards, so a clip edge inside a pixel keeps that pixel.
        const int x0 = static_cast<int>(std::floor(w.x)), y0 = static_cast<int>(std::floor(w.y));
        const int x1 = static_cast<int>(std::ceil(w.x + w.w));
        const int y1 = static_cast<int>(std::ceil(w.y + w.h));
        glEnable(GL_SCISSOR_TEST);
        // glScissor counts y from the bottom: on a target 720 high, a clip from 100 to 150 starts
        // at 570. A negative size is a GL error, so an empty clip becomes 0 and hides everything.
        glScissor(x0, target_.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_texture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Must come before the upload, which sends ordered_ and not vertices_.
    gather_runs();
    // Orphan, then fill: the previous batch may still be in flight.
    glBufferData(GL_ARRAY_BUFFER, kMaxQuads * 4 * sizeof(QuadVertex), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(ordered_.size() * sizeof(QuadVertex)),
                    ordered_.data());
    std::size_t first = 0;
    for (std::size_t r = 0; r < runs_used_; ++r) {
        draw_run(runs_[r].mode, first, runs_[r].quads.size());
        // Runs lie end to end in ordered_, so this advances even when draw_run skipped one.
        first += runs_[r].quads.size();
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    // Clearing the depth buffer obeys the depth mask, so writes must be back on for the next
    // frame's clear. Depth testing and face culling stay off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (stats_) ++stats_->canvas_batches;
    vertices_.clear();
    modes_.clear();
}

}  // namespace qv
