#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/render/BlobShadows.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SceneVariant.h"
#include "platform/render/ScreenOccluders.h"
#include "platform/render/ShadowMaps.h"
#include "platform/render/StaticBatches.h"

namespace qv {

class GpuResources;
struct GpuMesh;

// Draws the 3D world for one camera: the sun's shadow map, opaque items, then transparent ones
// back to front; and the debug lines. Needs the GL context it was made in.
class ScenePass {
public:
    ScenePass() = default;
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    void init(const std::string& preamble, int shadow_map_size);

    void draw(const CameraView& camera, const Lighting& lighting, std::span<const DrawItem> items,
              const GpuResources& resources, glm::ivec2 target, unsigned target_fbo,
              RenderStats& stats);
    void draw_lines(const CameraView& camera, std::span<const Line3> lines, bool depth_test,
                    glm::ivec2 target, RenderStats& stats);
    // Builds and draws once (the driver finishes a shader at its first draw) the shaders these
    // items need under this lighting that have not drawn yet, one after another into the
    // camera's viewport until `budget_ms` of that work is spent, at least one. The shadow map is
    // brought up to date on the way, as for a frame.
    ShaderWarmUp warm_up(const CameraView& camera, const Lighting& lighting,
                         std::span<const DrawItem> items, const GpuResources& resources,
                         glm::ivec2 target, unsigned target_fbo, double budget_ms,
                         RenderStats& stats);

    // Window parts (fractions, x y w h from the top left) that opaque 2D will cover this frame:
    // a camera over the whole target leaves its world unshaded there.
    void set_occluders(std::span<const glm::vec4> rects) { occluders_.set(rects); }

    // Texels per side of the sun's shadow map; a change takes effect at the next draw.
    void set_shadow_map_size(int size);
    int shadow_map_size() const { return shadow_maps_.size(); }
    // The variant's shader, built on first use; null when it does not build (error says why).
    bool build_variant(const SceneVariant& variant, std::string* error);

private:
    // One built scene shader and where its uniforms live.
    struct Program {
        GlProgram gl;
        struct {
            int model, normal_matrix, view_proj, shadow_matrix, uv_transform, sun_dir,
                normal_offset;
            int colour, specular, sun_colour, ambient;
            int point_count, point_pos, point_colour, camera_pos, fog_colour, fog_range;
            int point_spot;
        } u{};
        std::uint64_t camera_stamp = 0;  // which draw() its per-camera uniforms belong to
        bool drawn = false;              // has reached the driver in a draw
    };
    struct Frame;  // the per-camera values of one draw()

    // The shadow map, the viewport and the per-camera values for a draw; false when the
    // viewport is empty.
    bool begin(const CameraView& camera, const Lighting& lighting, std::span<const DrawItem> items,
               const GpuResources& resources, glm::ivec2 target, unsigned target_fbo,
               RenderStats& stats, Frame& f);
    // `near_moving`: the item samples the shadow map with the moving casters in it.
    // `items_in_it`: the scene items it stands for (a batch's members).
    // `fogged`: some of it may lie past the fog's start (else the shader has no fog at all).
    void draw_item(const DrawItem& item, const GpuMesh& mesh, const GpuResources& resources,
                   Frame& f, RenderStats& stats, bool near_moving = false, int items_in_it = 1,
                   bool fogged = true);
    // Fills `opaque_` and `transparent_` with what the camera sees: the items drawn alone, then
    // the still batches (their index counts on from items.size()).
    void queue_visible(const CameraView& camera, std::span<const DrawItem> items,
                       const GpuResources& resources, const Frame& f, RenderStats& stats);
    // Binds the camera's viewport, clears it as asked; false when it is empty.
    bool begin_viewport(const CameraView& camera, glm::ivec2 target, glm::mat4& view_proj);
    // The soft shadows under the things that cast no shadow into the map, over what is drawn.
    void draw_blobs(std::span<const DrawItem> items, Frame& f, RenderStats& stats);
    // Scene-wide feature choice: shadows in use, lamps on.
    int lamps_on(const Lighting& lighting) const;
    Program* use(const SceneVariant& variant, const Frame& frame);

    std::string preamble_;
    std::array<std::unique_ptr<Program>, SceneVariant::kCount> programs_;
    std::array<bool, SceneVariant::kCount> broken_{};  // did not build; not tried again
    std::unordered_set<std::uint64_t> warmed_;  // shader, blending and texture drawn together
    std::uint64_t draw_stamp_ = 0;
    GlProgram lines_;  // built at the debug lines' first draw

    ShadowMaps shadow_maps_;
    BlobShadows blobs_;
    StaticBatches batches_;
    ScreenOccluders occluders_;

    unsigned line_vao_ = 0, line_vbo_ = 0;
    std::size_t line_capacity_ = 0;  // segments the buffer holds

    // Reused each draw: an item, where it comes in the order, and which shadow map it samples.
    struct Queued {
        float key;  // opaque: the draw order key; transparent: view depth
        std::uint32_t index;  // opaque: the items, then the batches after them
        bool near_moving;
        bool fogged;
    };
    std::vector<Queued> opaque_, transparent_;
};

}  // namespace qv
