#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SceneVariant.h"

namespace qv {

class GpuResources;

// Draws the 3D world for one camera: the sun's shadow map, opaque items, then transparent ones
// back to front; and the debug lines. Needs the GL context it was made in.
class ScenePass {
public:
    ScenePass() = default;
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool init(const std::string& preamble, int shadow_map_size, std::string* error);

    void draw(const CameraView& camera, const Lighting& lighting, std::span<const DrawItem> items,
              const GpuResources& resources, glm::ivec2 target, unsigned target_fbo,
              RenderStats& stats);
    void draw_lines(const CameraView& camera, std::span<const Line3> lines, bool depth_test,
                    glm::ivec2 target, RenderStats& stats);
    // True when every shader these items need under this lighting has drawn once already (the
    // driver finishes a shader at its first draw).
    bool warmed_up(const Lighting& lighting, std::span<const DrawItem> items,
                   const GpuResources& resources) const;

    // Texels per side of the sun's shadow map; a change takes effect at the next draw.
    void set_shadow_map_size(int size);
    int shadow_map_size() const { return shadow_size_; }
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
        } u{};
        std::uint64_t camera_stamp = 0;  // which draw() its per-camera uniforms belong to
        bool drawn = false;              // has reached the driver in a draw
    };
    struct Frame;  // the per-camera values of one draw()

    // Binds the camera's viewport, clears it as asked; false when it is empty.
    bool begin_viewport(const CameraView& camera, glm::ivec2 target, glm::mat4& view_proj);
    void draw_shadow_map(const glm::mat4& light_view_proj, std::span<const DrawItem> items,
                         const GpuResources& resources, unsigned target_fbo, RenderStats& stats);
    bool make_shadow_map(int size, std::string* error);
    // Scene-wide feature choice: shadows in use, lamps on.
    int lamps_on(const Lighting& lighting) const;
    Program* use(const SceneVariant& variant, const Frame& frame);

    std::string preamble_;
    std::array<std::unique_ptr<Program>, SceneVariant::kCount> programs_;
    std::uint64_t draw_stamp_ = 0;
    GlProgram depth_, lines_;
    int depth_mvp_ = -1;
    int lines_view_proj_ = -1;

    unsigned shadow_fbo_ = 0, shadow_texture_ = 0;
    int shadow_size_ = 0;
    std::uint64_t shadow_key_ = 0;  // what the shadow map holds now; 0: nothing yet

    unsigned line_vao_ = 0, line_vbo_ = 0;
    std::size_t line_capacity_ = 0;  // segments the buffer holds

    // Reused each draw: (opaque) draw order key or (transparent) view depth, and item index.
    std::vector<std::pair<float, std::uint32_t>> opaque_, transparent_;
};

}  // namespace qv
