#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderTypes.h"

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

private:
    // Binds the camera's viewport, clears it as asked; false when it is empty.
    bool begin_viewport(const CameraView& camera, glm::ivec2 target, glm::mat4& view_proj);
    void draw_shadow_map(const glm::mat4& light_view_proj, std::span<const DrawItem> items,
                         const GpuResources& resources, unsigned target_fbo, RenderStats& stats);

    GlProgram scene_, depth_, lines_;
    struct {
        int model, normal_matrix, view_proj, shadow_matrix, uv_transform, sun_dir, normal_offset;
        int colour, unlit, specular, sun_colour, ambient, shadows, shadow_texel;
        int point_count, point_pos, point_colour, camera_pos, fog, fog_range;
        int texture, shadow_map;
    } u_{};
    int depth_mvp_ = -1;
    int lines_view_proj_ = -1;

    unsigned shadow_fbo_ = 0, shadow_texture_ = 0;
    int shadow_size_ = 0;
    std::uint64_t shadow_key_ = 0;  // what the shadow map holds now; 0: nothing yet

    unsigned line_vao_ = 0, line_vbo_ = 0;
    std::size_t line_capacity_ = 0;  // segments the buffer holds

    std::vector<std::pair<float, std::uint32_t>> transparent_;  // view depth, item index; reused
};

}  // namespace qv
