/*
 * Decides, for every drawing call, whether pixels go straight into the window or into an offscreen
 * picture that is scaled or edge-filtered into it later. Scenes and lines enter through
 * enter_scene; 2D calls first go through to_window, which brings that picture into the window and
 * clears the window if that is still due. begin_frame resets this state and end_frame settles
 * whatever is left, so a frame needs both. The drawing itself is handed to ScenePass, Canvas and
 * EdgeFilter, which share one GpuResources, and costs are gathered in one RenderStats. All of it
 * needs the GL context current.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/CameraMath.h"
#include "platform/render/Canvas.h"
#include "platform/render/EdgeFilter.h"
#include "platform/render/GpuResources.h"
#include "platform/render/ScenePass.h"
#include "platform/render/ShaderSources.h"

namespace qv {

struct Renderer::Impl {
    GpuResources resources;
    ScenePass scene;
    Canvas canvas;
    RenderStats stats;
    // Window size in pixels, at least 1 each way, so dividing by it never hits zero.
    glm::ivec2 target{1, 1};
    // The framebuffer that was bound when begin_frame ran; it stands for the window through the
    // frame.
    unsigned target_fbo = 0;

    // The picture the 3D pass draws into when the scale is below 1 or its edges are smoothed;
    // it goes into the window scaled up, or through the edge filter.
    float scale = 1.0f;
    bool smooth_wanted = false;  // the edge filter asked for
    bool smooth = false;         // in use this frame (it builds on this driver)
    unsigned scene_fbo = 0, scene_colour = 0, scene_depth = 0;  // colour: a texture
    // Zero when there is no picture. enter_scene compares it with the size it wants to decide
    // whether to build a new one.
    glm::ivec2 scene_size{0, 0};
    bool scene_bound = false;    // scenes draw into it now
    bool scene_started = false;  // cleared this frame
    // The window is cleared at the frame's first drawing into it, not at its start: a scene's
    // shadow pass then comes before any of the window's work, and a camera that clears the
    // whole window does it alone.
    bool window_clear_due = false;
    std::vector<Rect> occluders;  // this frame's, in reference pixels
    // Kept between frames so that its storage is reused; draw_scene refills it for each camera.
    std::vector<glm::vec4> occluder_fractions;
    // The head for shaders in the context's GL dialect, kept because the edge filter is handed it
    // at each draw.
    std::string preamble;
    EdgeFilter edges;
    bool edges_ready = false;  // built and drawn once by warm_up

    // Deletes GL objects, so the context must still be current when the Renderer goes.
    ~Impl() { drop_scene_target(); }
    // Copes with a half-made target as well as none: names still 0 are passed over, and zeroing
    // them makes a second call do nothing. Resetting the size makes the next enter_scene that
    // needs a picture build one.
    void drop_scene_target() {
        if (scene_fbo) glDeleteFramebuffers(1, &scene_fbo);
        if (scene_colour) glDeleteTextures(1, &scene_colour);
        if (scene_depth) glDeleteRenderbuffers(1, &scene_depth);
        scene_fbo = scene_colour = scene_depth = 0;
        scene_size = {0, 0};
    }
    // Leaves scene_fbo bound whether or not it turned out complete, so on failure the caller has
    // to bind the window again and drop the pieces.
    bool make_scene_target(glm::ivec2 size) {
        glGenTextures(1, &scene_colour);
        glBindTexture(GL_TEXTURE_2D, scene_colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // Linear filtering without mipmaps: the texture has a single level, and a mipmapped
        // minifying filter would leave it incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &scene_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, scene_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &scene_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_colour,
                               0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  scene_depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Where scenes draw this frame and its size: the window, or the picture of its own.
    glm::ivec2 enter_scene() {
        // Taken over only while no picture is in use, so all scenes that share one picture go into
        // the window the same way.
        if (!scene_bound) smooth = smooth_wanted;
        if (scale >= 1.0f && !smooth) {
            // Full size and hard edges need no picture, so its memory is given back.
            if (scene_fbo) drop_scene_target();
            return target;
        }
        // Rounded to the nearest pixel: at scale 0.5 a 1280x721 window gives 640x361. With
        // smoothing at scale 1 the picture is as large as the window.
        const glm::ivec2 size =
            glm::max(glm::ivec2(glm::vec2(target) * scale + 0.5f), glm::ivec2(1));
        if (size != scene_size) {
            drop_scene_target();
            if (!make_scene_target(size)) {
                // No picture of its own on this driver: draw at full size into the window.
                glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
                drop_scene_target();
                // With scale and smoothing both off, the next call takes the window path above
                // instead of trying the same target again.
                scale = 1.0f;
                smooth = smooth_wanted = false;
                return target;
            }
            scene_size = size;
        }
        if (!scene_bound) {
            glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
            scene_bound = true;
        }
        // Once a frame, even if the picture has been brought into the window in between: a scene
        // drawn after 2D adds to the earlier scenes, and the whole picture then goes over the
        // window again.
        if (!scene_started) {
            // glClear obeys the scissor box and the depth mask, so either one left over from
            // earlier drawing would leave part of the picture uncleared.
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, scene_size.x, scene_size.y);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            scene_started = true;
        }
        return scene_size;
    }
    // Gives the right answer only after enter_scene, which settles where this frame's scenes go.
    unsigned scene_target_fbo() const { return scene_bound ? scene_fbo : target_fbo; }
    // Does its work at most once a frame and can be called in the middle of the scenes: if they
    // draw into their own picture, that is bound again afterwards.
    void clear_window() {
        if (!window_clear_due) return;
        window_clear_due = false;
        glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
        glViewport(0, 0, target.x, target.y);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (scene_bound) glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
    }
    // Before a camera draws: whether its own clear is all the window needs.
    void clear_window_for(const CameraView& camera) {
        if (!window_clear_due) return;
        if (scene_bound) return;  // it draws into the smaller picture; the window waits
        const glm::ivec4 vp = viewport_pixels(camera.viewport, target);
        // For a 1280x720 window only the pixel viewport 0, 0, 1280, 720 counts. A split-screen
        // half, or a camera with no clear colour, would leave old pixels showing, so the window is
        // cleared for it first.
        const bool whole = vp.x == 0 && vp.y == 0 && vp.z == target.x && vp.w == target.y;
        if (whole && camera.clear_colour) {
            window_clear_due = false;
        } else {
            clear_window();
        }
    }
    // Before drawing into the window itself: the scenes drawn so far scaled up into it, and its
    // clear if nothing has cleared it yet.
    void to_window() {
        resolve_scene();
        clear_window();
    }
    // Scales the scenes drawn so far up into the window, through the edge filter when asked.
    void resolve_scene() {
        // Without a picture in use there is nothing to bring over, so each 2D call can come
        // through here at almost no cost.
        if (!scene_bound) return;
        clear_window();
        // A blit is cut by the scissor box of the framebuffer it writes to; the picture has to
        // fill the whole window.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
        if (!smooth || !edges.draw(preamble, scene_colour, scene_size, target)) {
            if (smooth) smooth = smooth_wanted = false;  // no filter on this driver: not again
            // The plain way, for a scale below 1 without smoothing or when the filter could not
            // draw: a stretched copy of the colour alone, as the window needs no scene depth.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_fbo);
            glBlitFramebuffer(0, 0, scene_size.x, scene_size.y, 0, 0, target.x, target.y,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        // The blit leaves different framebuffers bound for reading and drawing; the 2D that
        // follows expects the window for both, at full viewport.
        glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
        glViewport(0, 0, target.x, target.y);
        scene_bound = false;
    }
};

namespace {

// A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 & 999 is
// 992. Zero would pass that test too, so `lo` must be at least 1.
bool power_of_two_in(int v, int lo, int hi) {
    return v >= lo && v <= hi && (v & (v - 1)) == 0;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(const RendererSettings& settings, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = "Renderer: " + why;
        return nullptr;
    };
    // The settings are checked before the first GL call, so a bad size is reported even without a
    // context.
    if (!power_of_two_in(settings.shadow_map_size, 256, 8192)) {
        return fail("RendererSettings.shadow_map_size must be a power of two in 256..8192, got " +
                    std::to_string(settings.shadow_map_size));
    }
    if (!power_of_two_in(settings.glyph_atlas_size, 256, 8192)) {
        return fail("RendererSettings.glyph_atlas_size must be a power of two in 256..8192, got " +
                    std::to_string(settings.glyph_atlas_size));
    }
    const auto* version_text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version_text) return fail("no current OpenGL context (create the Window first)");
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    // epoxy gives the version as ten times the major number plus the minor: 33 is 3.3, 30 is 3.0.
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        return fail(std::string("needs OpenGL 3.3 or OpenGL ES 3.0, the context gives ") +
                    version_text);
    }
    GLint max_texture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
    if (settings.shadow_map_size > max_texture || settings.glyph_atlas_size > max_texture) {
        return fail("texture sizes above the GPU's limit of " + std::to_string(max_texture));
    }
    const std::string preamble =
        shaders::preamble(desktop ? shaders::Dialect::desktop_330 : shaders::Dialect::gles_300);
    auto impl = std::make_unique<Impl>();
    impl->resources.init(settings.max_anisotropy, settings.anisotropy_on_software);
    std::string why;
    impl->preamble = preamble;
    impl->scene.init(preamble, settings.shadow_map_size);
    if (!impl->canvas.init(preamble, settings.glyph_atlas_size, &why)) return fail(why);
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

MeshHandle Renderer::upload_mesh(const MeshData& mesh, std::string* error) {
    return impl_->resources.add_mesh(mesh, error);
}
void Renderer::release_mesh(MeshHandle mesh) {
    impl_->resources.release_mesh(mesh);
}

TextureHandle Renderer::upload_texture(const Bitmap& image, bool repeat, std::string* error) {
    return impl_->resources.add_texture(image, {}, repeat, error);
}
TextureHandle Renderer::upload_texture(const Bitmap& image, std::span<const Bitmap> mips,
                                       bool repeat, std::string* error) {
    return impl_->resources.add_texture(image, mips, repeat, error);
}
void Renderer::release_texture(TextureHandle texture) {
    impl_->resources.release_texture(texture);
}

FontHandle Renderer::load_font(const std::string& ttf_path, std::string* error) {
    return impl_->canvas.load_font(ttf_path, error);
}

// Whatever framebuffer is bound on entry becomes the frame's target. The frame before must have
// gone through end_frame, or the scenes' own picture could still be bound and be taken for the
// window.
void Renderer::begin_frame(int width, int height) {
    Impl& d = *impl_;
    d.stats = {};
    // A window of 0x0 is treated as 1x1.
    d.target = glm::max(glm::ivec2(width, height), glm::ivec2(1));
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    d.target_fbo = static_cast<unsigned>(fbo);
    d.scene_bound = false;
    d.scene_started = false;
    glViewport(0, 0, d.target.x, d.target.y);
    // Only noted here; clear_window, or a camera that clears the whole window, carries it out.
    d.window_clear_due = true;
    d.canvas.begin(d.target, d.resources.white_texture(), &d.stats);
    d.occluders.clear();
}

void Renderer::set_occluders(std::span<const Rect> rects) {
    impl_->occluders.assign(rects.begin(), rects.end());
}

void Renderer::end_frame() {
    // Needed even in a frame without 2D: it brings the scenes into the window, or clears a window
    // nothing was drawn into. It comes before the flush so that queued 2D lands on top.
    impl_->to_window();
    impl_->canvas.flush();
}

void Renderer::draw_scene(const CameraView& camera, const Lighting& lighting,
                          std::span<const DrawItem> items) {
    Impl& d = *impl_;
    // Also has to come before enter_scene, which may bind the scenes' picture, while this 2D
    // belongs in the window.
    d.canvas.flush();  // keep call order: 2D queued so far goes under this camera
    const glm::ivec2 size = d.enter_scene();
    d.clear_window_for(camera);
    // In window fractions, pulled in by a window pixel, and by the two texels of a smaller
    // picture that its scaling up blends into each window pixel.
    d.occluder_fractions.clear();
    // At scale 0.5 the margin is 1 + 2 / 0.5 = 5 window pixels. In a 1280x720 window a rect at x
    // 100, 200 wide, then becomes 105 / 1280 with width 190 / 1280, so the scene is still shaded a
    // little way under its edges.
    const float margin = 1.0f + 2.0f / d.scale;
    const glm::vec2 t(d.target);
    for (const Rect& r : d.occluders) {
        const Rect w = d.canvas.mapping().to_window(r);
        d.occluder_fractions.push_back(glm::vec4((w.x + margin) / t.x, (w.y + margin) / t.y,
                                                 (w.w - 2.0f * margin) / t.x,
                                                 (w.h - 2.0f * margin) / t.y));
    }
    d.scene.set_occluders(d.occluder_fractions);
    d.scene.draw(camera, lighting, items, d.resources, size, d.scene_target_fbo(), d.stats);
}

void Renderer::draw_lines(const CameraView& camera, std::span<const Line3> lines, bool depth_test) {
    Impl& d = *impl_;
    d.canvas.flush();
    const glm::ivec2 size = d.enter_scene();
    // Unlike draw_scene, this does not leave the window's clear to the camera: lines go over what
    // is there, so a clear still due is done now.
    d.clear_window();
    d.scene.draw_lines(camera, lines, depth_test, size, d.stats);
}

void Renderer::set_scene_scale(float scale) {
    // Scenes already drawn go into the window at the old scale first, as a new size makes
    // enter_scene drop their picture.
    impl_->resolve_scene();
    impl_->scale = std::clamp(scale, 0.25f, 1.0f);
}

float Renderer::scene_scale() const {
    return impl_->scale;
}

void Renderer::set_smooth_edges(bool on) {
    // Asking again for the same setting must not bring the picture into the window early, so it
    // returns before the resolve.
    if (on == impl_->smooth_wanted) return;
    impl_->resolve_scene();
    impl_->smooth_wanted = on;
}

bool Renderer::smooth_edges() const {
    return impl_->smooth;
}

void Renderer::set_shadow_map_size(int size) {
    if (power_of_two_in(size, 256, 8192)) impl_->scene.set_shadow_map_size(size);
}

ShaderWarmUp Renderer::warm_up(const CameraView& camera, const Lighting& lighting,
                               std::span<const DrawItem> items, double budget_ms) {
    Impl& d = *impl_;
    d.canvas.flush();
    // The warm-up draws straight into the window, so scenes drawn so far must be there first and
    // the corner goes over them.
    d.to_window();
    // A 4x4 corner of the window, drawn over by whatever hides the scene.
    CameraView corner = camera;
    const glm::vec2 t(d.target);
    // As fractions of the window: at 1280 wide, 4 / 1280 = 0.003125, which comes back to 4 pixels.
    corner.viewport = ViewportRect{0.0f, 0.0f, 4.0f / t.x, 4.0f / t.y};
    const RenderStats kept = d.stats;
    ShaderWarmUp progress = d.scene.warm_up(corner, lighting, items, d.resources, d.target,
                                            d.target_fbo, budget_ms, d.stats);
    // The edge filter too, once, into the window's bottom-left 4x4 pixels, after the world's.
    if (d.smooth_wanted) {
        const bool world_ready = progress.done();
        // Counted from the start so that done() waits for the filter: with 3 of 5 world shaders
        // ready the caller sees 3 of 6. The call that finishes the fifth also draws the filter and
        // reports 6 of 6.
        ++progress.needed;
        if (!d.edges_ready && world_ready) {
            glBindFramebuffer(GL_FRAMEBUFFER, d.target_fbo);
            d.edges.draw(d.preamble, d.resources.white_texture(), {1, 1}, {4, 4});
            glViewport(0, 0, d.target.x, d.target.y);
            // Set whatever the draw returned, so a driver that cannot build the filter does not
            // keep the warm-up from finishing.
            d.edges_ready = true;
        }
        if (d.edges_ready) ++progress.ready;
    }
    // The corner's draws are left out of the frame's counts.
    d.stats = kept;
    return progress;
}

const CanvasMapping& Renderer::canvas() const {
    return impl_->canvas.mapping();
}

void Renderer::fill_rect(const Rect& rect, glm::vec4 colour) {
    impl_->to_window();
    impl_->canvas.fill_rect(rect, colour);
}

void Renderer::draw_rounded_rect(const Rect& rect, float radius, glm::vec4 fill, float border,
                                 glm::vec4 border_colour) {
    impl_->to_window();
    impl_->canvas.rounded_rect(rect, radius, fill, border, border_colour);
}

void Renderer::draw_polygon(std::span<const glm::vec2> outline, glm::vec4 colour) {
    impl_->to_window();
    impl_->canvas.polygon(outline, colour);
}

void Renderer::draw_image(const Rect& rect, TextureHandle texture, glm::vec4 tint, FillMode mode,
                          float fill) {
    impl_->to_window();
    Impl& d = *impl_;
    unsigned id = 0;
    // An empty handle keeps id 0 and draws the plain tinted rect; a handle that is set but no
    // longer known is skipped and counted.
    if (texture) {
        const GpuTexture* t = d.resources.texture(texture);
        if (!t) {
            ++d.stats.items_skipped;
            return;
        }
        id = t->id;
    }
    d.canvas.image(rect, id, tint, mode, fill);
}

void Renderer::draw_text(std::string_view text, glm::vec2 position, float size_px, glm::vec4 colour,
                         TextAlign align, FontHandle font) {
    impl_->to_window();
    impl_->canvas.text(text, position, size_px, colour, align, font);
}

// Does not go through to_window, so it can run before the frame's scenes without ending their
// picture.
void Renderer::prepare_text(std::string_view text, FontHandle font) {
    impl_->canvas.prepare_text(text, font);
}

glm::vec2 Renderer::measure_text(std::string_view text, float size_px, FontHandle font) const {
    return impl_->canvas.measure(text, size_px, font);
}

// Counts as a 2D call: it brings the scenes into the window even if nothing is drawn under the
// clip.
void Renderer::set_clip(std::optional<Rect> clip) {
    impl_->to_window();
    impl_->canvas.set_clip(clip);
}

Bitmap Renderer::read_pixels() {
    Impl& d = *impl_;
    d.to_window();
    // Quads still queued would otherwise be missing from the image.
    d.canvas.flush();
    Bitmap image(d.target.x, d.target.y);
    glBindFramebuffer(GL_FRAMEBUFFER, d.target_fbo);
    // Rows of four-byte pixels are always a multiple of 4 long, so GL adds no padding and `row`
    // below is the exact stride.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> bottom_up(image.pixels.size());
    glReadPixels(0, 0, d.target.x, d.target.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    const std::size_t row = static_cast<std::size_t>(d.target.x) * 4;
    for (int y = 0; y < d.target.y; ++y) {
        // GL returns the bottom row first and the Bitmap starts at the top: with 720 rows, y = 0
        // copies row 719.
        const std::uint8_t* src = &bottom_up[static_cast<std::size_t>(d.target.y - 1 - y) * row];
        std::uint8_t* dst = &image.pixels[static_cast<std::size_t>(y) * row];
        for (std::size_t x = 0; x < row; x += 4) {
            dst[x] = src[x];
            dst[x + 1] = src[x + 1];
            dst[x + 2] = src[x + 2];
            dst[x + 3] = 255;  // the window's alpha means nothing; a screenshot is opaque
        }
    }
    return image;
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

float Renderer::texture_anisotropy() const {
    return impl_->resources.anisotropy();
}

const std::string& Renderer::driver_name() const {
    return impl_->resources.renderer();
}

bool Renderer::software_driver() const {
    return impl_->resources.software();
}

}  // namespace qv
