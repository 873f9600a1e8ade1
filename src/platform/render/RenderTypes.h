#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

// Plain data the scene components fill each frame and hand to the Renderer.

namespace qv {

// Handles are small ids; 0 means none. They stay valid until released.
struct MeshHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const MeshHandle&) const = default;
};
struct TextureHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};
struct FontHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const FontHandle&) const = default;
};

struct Material {
    glm::vec4 colour{1.0f};          // base colour, RGBA 0..1; multiplies texture and vertex colour
    TextureHandle texture;           // none: plain colour
    glm::vec2 texture_offset{0.0f};  // in texture widths (1 = one whole texture)
    glm::vec2 texture_scale{1.0f};   // repeats of the texture across the mesh's uv 0..1
    float specular = 0.0f;           // 0..1 strength of the sun's highlight
    bool unlit = false;              // colour as is: no light, no shadow (fog still applies)
    bool transparent = false;        // alpha blended, drawn after the opaque items, back to front
    bool fog = true;                 // false: the scene's fog leaves it alone (the sky)
};

struct DrawItem {
    MeshHandle mesh;
    glm::mat4 model{1.0f};  // local -> world
    Material material;
    bool casts_shadow = true;
    // Moved lately. Shadow casters that did not are kept in a shadow map of their own, drawn
    // again only when one of them (or the light) changes.
    bool moving = false;
    // False: never merged with other items, so the camera's view can leave it out on its own (a
    // large mesh standing for a whole part of the world).
    bool mergeable = true;
    // The sky: drawn after every other opaque item, so only what nothing covers is shaded.
    bool sky = false;
    // Width, height and length (metres, along the model's x, y and z) of a thing that casts a
    // soft shadow on the ground under its origin instead of into the shadow map (a car, which
    // moves nearly every frame, would redraw the map every frame). Zero: none.
    glm::vec3 blob{0.0f};
};

// Part of the window, as fractions 0..1, origin at the top-left like the 2D canvas.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

struct CameraView {
    glm::mat4 view{1.0f};         // world -> camera; the camera looks along its -Z
    float fov_y_degrees = 60.0f;  // vertical field of view
    float near_plane = 0.1f;      // metres
    float far_plane = 500.0f;     // metres; nothing further is drawn
    float ortho_height = 0.0f;    // > 0: orthographic, this many metres tall (e.g. a map view)
    ViewportRect viewport;
    // Set: clear the viewport to this RGBA colour first. Unset: draw over what earlier cameras
    // left. Depth is cleared inside the viewport either way, so later cameras draw on top.
    std::optional<glm::vec4> clear_colour = glm::vec4(0.45f, 0.62f, 0.85f, 1.0f);
};

struct DirectionalLight {
    // Where the light travels (sun -> ground), any length.
    glm::vec3 direction{-0.55f, -0.75f, -0.35f};
    glm::vec3 colour{1.0f, 0.97f, 0.9f};  // RGB 0..1
    float intensity = 0.9f;               // multiplies colour; 0 turns the sun off
    bool shadows = true;
};

// A lamp: all round, or a spot (a headlamp) when its beam is narrower than a half-sphere.
struct PointLight {
    glm::vec3 position{0.0f};  // world, metres
    glm::vec3 colour{1.0f};    // RGB 0..1
    float range = 10.0f;       // metres; no light at and beyond this distance
    float intensity = 1.0f;
    bool enabled = true;
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // spots: where the beam points, any length
    // Spots: half-angles of the beam in degrees, full light inside `inner_degrees`, none past
    // `outer_degrees`. 180 (the default) lights all round.
    float inner_degrees = 180.0f;
    float outer_degrees = 180.0f;
};

struct Fog {
    glm::vec3 colour{0.7f, 0.75f, 0.8f};
    float start = 0.0f;  // metres from the camera where fog begins
    float end = 0.0f;    // metres where it is total; fog is off when end <= start
};

struct Lighting {
    DirectionalLight sun;
    glm::vec3 ambient{0.30f, 0.32f, 0.37f};  // RGB added to every lit surface
    std::vector<PointLight> point_lights;    // the 8 enabled ones nearest the camera are used
    Fog fog;
    // The sun's shadow map covers a sphere around this point (e.g. the player's car).
    glm::vec3 shadow_focus{0.0f};
    float shadow_radius = 30.0f;  // metres
    // False: no shadow map, only the soft shadows under things (DrawItem::blob).
    bool shadow_map = true;
};

// A debug line segment in world space.
struct Line3 {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    glm::vec4 colour{1.0f};  // RGBA 0..1
};

// 2D canvas rectangle in reference pixels (1280x720 canvas, origin top-left, y down).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

// How much of an image is shown: `fill` 0..1 of it, from the left edge (horizontal) or as a
// clockwise pie from 12 o'clock (radial, like a progress ring).
enum class FillMode { none, horizontal, radial };

// Where the text's position lies on its line: at its left end, its middle or its right end.
enum class TextAlign { left, centre, right };

// How far getting a scene's shaders through the driver's first-draw work has come.
struct ShaderWarmUp {
    int ready = 0;   // of the needed ones, drawn once already (or found not to build)
    int needed = 0;  // distinct shaders the scene's items need under its lighting
    bool done() const { return ready >= needed; }
    float fraction() const { return needed > 0 ? float(ready) / float(needed) : 1.0f; }
};

// What the last frame cost; reset by begin_frame.
struct RenderStats {
    int draw_calls = 0;            // GL draw calls of every pass
    int triangles = 0;             // scene triangles drawn for cameras (not the shadow pass)
    int items_drawn = 0;           // scene items that reached the GPU
    int items_culled = 0;          // outside the camera's view
    int items_skipped = 0;         // released or never-uploaded mesh or texture handles
    int occluders = 0;             // window rects left unshaded under opaque 2D
    int shadow_passes = 0;         // shadow map passes drawn (a repeated identical one is reused)
    int shadow_still_passes = 0;   // of them: every still caster drawn into the still map
    int shadow_moving_passes = 0;  // of them: the moving casters drawn over a copy of it
    int shadow_blobs = 0;          // soft shadows drawn under things on the ground
    int canvas_quads = 0;
    int canvas_batches = 0;
};

}  // namespace qv
