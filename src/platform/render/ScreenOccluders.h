#pragma once

#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"

namespace qv {

// Parts of the window that the frame's 2D will cover with opaque colour (a control's solid
// back), written into the depth buffer at the nearest depth before a camera's world is drawn:
// the driver then rejects the world's pixels there before shading them. Needs the GL context.
class ScreenOccluders {
public:
    ScreenOccluders() = default;
    ~ScreenOccluders();
    ScreenOccluders(const ScreenOccluders&) = delete;
    ScreenOccluders& operator=(const ScreenOccluders&) = delete;

    // This frame's rectangles, as fractions of the window: x, y from its top left, then width,
    // height. Empty ones are dropped.
    void set(std::span<const glm::vec4> rects);
    bool empty() const { return vertices_.empty(); }
    int count() const { return static_cast<int>(vertices_.size() / 6); }
    // Writes them into the bound framebuffer's depth, over its whole viewport; leaves depth
    // testing on (less) and colour writes on, and face culling as it was. False when the shader
    // does not build here.
    bool draw(const std::string& preamble);

private:
    GlProgram program_;
    int mvp_ = -1;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<glm::vec3> vertices_;  // two triangles each, in clip space at the near plane
};

}  // namespace qv
