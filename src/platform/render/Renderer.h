#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Bitmap.h"
#include "platform/render/CanvasMapping.h"
#include "platform/render/MeshData.h"
#include "platform/render/RenderTypes.h"

namespace qv {

struct RendererSettings {
    // Texels per side; power of two, 256..8192. 1024 covers the 28 m round the car (and the
    // slack the fit's cells need) at about 6 cm a texel, and redraws four times faster than 2048
    // on a software driver.
    int shadow_map_size = 1024;
    int glyph_atlas_size =
        1024;  // texels per side of the text atlas shared by all fonts, 256..8192
    // Most samples of anisotropic filtering for repeating textures, where the driver offers it
    // (1: plain trilinear). 4 keeps the ground crisp to the fog at a grazing angle.
    float max_anisotropy = 4.0f;
    // Software rasterizers offer it at a cost no frame can pay; true asks for it there too.
    bool anisotropy_on_software = false;
};

// Draws the game with OpenGL 3.3 core (GLES 3.0 on phones) into the current context's window.
// A frame: begin_frame, any number of draw_scene / draw_lines / 2D calls (drawn in call order,
// later over earlier), end_frame, then optionally read_pixels, then the window's swap.
// Draw calls allocate nothing once the first frames have grown the internal buffers.
class Renderer {
public:
    // Needs a current GL context (a Window makes one). On failure returns null and says why.
    static std::unique_ptr<Renderer> create(const RendererSettings& settings, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Uploads once; invalid input gives an empty handle and the reason. Drawing with a released
    // or empty handle skips that item (counted in stats().items_skipped).
    MeshHandle upload_mesh(const MeshData& mesh, std::string* error = nullptr);
    void release_mesh(MeshHandle mesh);
    // `repeat`: uv outside 0..1 wraps (ground, walls); otherwise clamps (UI images).
    TextureHandle upload_texture(const Bitmap& image, bool repeat = true,
                                 std::string* error = nullptr);
    // With its mip chain made ahead (make_mip_chain); a chain of the wrong sizes is made anew.
    TextureHandle upload_texture(const Bitmap& image, std::span<const Bitmap> mips, bool repeat,
                                 std::string* error = nullptr);
    void release_texture(TextureHandle texture);
    // The first font loaded is the default for text drawn with an empty FontHandle.
    FontHandle load_font(const std::string& ttf_path, std::string* error = nullptr);

    // Size of the drawable in pixels (Window::drawable_size()). Clears the window to black.
    void begin_frame(int width, int height);
    void end_frame();

    void draw_scene(const CameraView& camera, const Lighting& lighting,
                    std::span<const DrawItem> items);
    // 2D rects (reference pixels) that this frame's later 2D calls cover with opaque colour:
    // the scenes drawn over the whole window leave them unshaded. Set after begin_frame, before
    // the scenes; begin_frame forgets them.
    void set_occluders(std::span<const Rect> rects);
    // World-space segments, 1 pixel wide. Hidden by nearer geometry unless depth_test is false.
    void draw_lines(const CameraView& camera, std::span<const Line3> lines, bool depth_test = true);

    // Fraction of the window's width and height the 3D pass draws, 0.25..1 (clamped). Below 1
    // the scenes of a frame draw into a smaller picture that is scaled up into the window before
    // the frame's first 2D call, so text and the HUD stay sharp. Draw scenes before 2D then:
    // a scene drawn after 2D covers it.
    void set_scene_scale(float scale);
    float scene_scale() const;
    // Smooths the stair-stepped edges of the 3D pass with a post filter as it goes into the
    // window. Like a scale below 1 it draws the scenes into a picture of their own, so draw
    // scenes before 2D then.
    void set_smooth_edges(bool on);
    // Whether the last scenes drawn had their edges smoothed (false too where the driver
    // cannot build the filter).
    bool smooth_edges() const;
    // Texels per side of the sun's shadow map, a power of two 256..8192 (others are ignored).
    void set_shadow_map_size(int size);
    // Gets the shaders these items need under this lighting through the driver's first-draw
    // work by drawing them into a few pixels in the corner, a few a call: it stops once about
    // `budget_ms` went on it (after one at least), so frames keep coming. Meant for frames an
    // opaque screen hides, before the scene shows; call again until done().
    ShaderWarmUp warm_up(const CameraView& camera, const Lighting& lighting,
                         std::span<const DrawItem> items, double budget_ms = 8.0);

    // ---- 2D canvas: reference pixels of a 1280x720 canvas fitted into the window ----
    const CanvasMapping& canvas() const;
    void fill_rect(const Rect& rect, glm::vec4 colour);
    // Corner radius and border width in reference pixels; the border is drawn inside the rect.
    void draw_rounded_rect(const Rect& rect, float radius, glm::vec4 fill, float border = 0.0f,
                           glm::vec4 border_colour = glm::vec4(0.0f));
    // A filled outline every point of which shows from its centroid (convex, a star), with a
    // smooth edge; reference pixels.
    void draw_polygon(std::span<const glm::vec2> outline, glm::vec4 colour);
    // An empty texture draws a plain tinted rect. `fill` 0..1 with horizontal or radial modes.
    void draw_image(const Rect& rect, TextureHandle texture, glm::vec4 tint,
                    FillMode mode = FillMode::none, float fill = 1.0f);
    // UTF-8; '\n' starts a new line. `position.y` is the top of the first line, `position.x`
    // the point `align` refers to. `size_px` is the em size in reference pixels.
    void draw_text(std::string_view text, glm::vec2 position, float size_px, glm::vec4 colour,
                   TextAlign align = TextAlign::left, FontHandle font = {});
    // Width of the widest line and height of all lines, reference pixels.
    glm::vec2 measure_text(std::string_view text, float size_px, FontHandle font = {}) const;
    // Bakes the glyphs of `text` that were never drawn, side by side: called with all of a
    // frame's text before it is drawn, it spares the frame most of the baking time.
    void prepare_text(std::string_view text, FontHandle font = {});
    // Later 2D calls draw only inside `clip` (reference pixels); nullopt lifts it.
    void set_clip(std::optional<Rect> clip);

    // The frame drawn so far, top row first, alpha 255. Call after end_frame, before swap.
    Bitmap read_pixels();

    const RenderStats& stats() const;
    // The anisotropic filtering repeating textures get: 1 where the driver has none, or is a
    // software rasterizer not asked to use it.
    float texture_anisotropy() const;
    // The driver's name for itself (in a browser, the one beneath WebGL where it is told), and
    // whether it rasterizes in software.
    const std::string& driver_name() const;
    bool software_driver() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
