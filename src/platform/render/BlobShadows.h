#pragma once

#include <glm/glm.hpp>
#include <span>
#include <string>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderTypes.h"

namespace qv {

// The light a soft shadow takes away and where it sees the still casters' map.
struct BlobLight {
    glm::mat4 view_proj{1.0f};
    glm::vec3 to_sun{0, 1, 0};  // unit length
    glm::vec3 sun_colour{0.0f};  // colour * intensity
    glm::vec3 ambient{0.0f};
    glm::vec3 camera_pos{0.0f};
    glm::vec2 fog_range{0.0f};  // x: start (m), y: 1 / (end - start); y 0: no fog
    // The still casters' map (bound to unit 1 already) and its matrix; 0: no shadow map.
    unsigned shadow_map = 0;
    glm::mat4 shadow_matrix{1.0f};
    float normal_offset = 0.0f;  // metres
};

// Soft shadows on the ground under things that would otherwise redraw the shadow map each
// frame they move (the cars, DrawItem::blob): a rounded rectangle a little larger than the
// thing, pushed away from the sun by half its height's throw, drawn over the lit ground with a
// multiplying blend. No pass of its own, no render-target switch: a few hundred pixels a car.
class BlobShadows {
public:
    BlobShadows() = default;
    ~BlobShadows();
    BlobShadows(const BlobShadows&) = delete;
    BlobShadows& operator=(const BlobShadows&) = delete;

    // Builds both shaders ahead of their first draw (behind a loading screen).
    void prepare(const std::string& preamble);
    // After the opaque items, depth-tested against them; leaves blending and depth writes off
    // and unit 0 active.
    void draw(const std::string& preamble, std::span<const DrawItem> items, const BlobLight& light,
              RenderStats& stats);

    // Where a thing of `size` (width, height, length, metres) at `model` (origin on the ground)
    // lays its shadow's quad, and that quad's half size in metres; for the shader and tests.
    static glm::mat4 quad_model(const glm::mat4& model, glm::vec3 size, glm::vec3 to_sun,
                                glm::vec2& half);

private:
    struct Program {
        GlProgram gl;
        int model = -1, view_proj = -1, extent = -1, shadow_matrix = -1, normal_offset = -1;
        int darken = -1, half = -1, soft = -1, camera_pos = -1, fog_range = -1;
    };
    Program* ready(const std::string& preamble, bool shadows);

    Program with_map_, without_map_;
    unsigned vao_ = 0;  // no attributes: the corners come from gl_VertexID
};

}  // namespace qv
