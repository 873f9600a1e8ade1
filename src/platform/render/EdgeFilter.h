#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/render/GlProgram.h"

namespace qv {

// Smooths the stair-stepped edges of a finished 3D picture as it goes into the window: a post
// filter that blends along the edges it finds in the picture's brightness. Cheaper than
// multisampling on a software rasterizer, which shades and stores every sample (measured here:
// 4 samples took 2.5 times the CPU time of the level's frame). Needs the GL context it was
// made in.
class EdgeFilter {
public:
    EdgeFilter() = default;
    ~EdgeFilter();
    EdgeFilter(const EdgeFilter&) = delete;
    EdgeFilter& operator=(const EdgeFilter&) = delete;

    // Draws the texture `picture` (`size` pixels, linear filtered) over the bound framebuffer's
    // whole `target` (pixels). False, having drawn nothing, when the filter's shader does not
    // build on this driver (said once on stderr). Leaves depth testing, culling and blending off.
    bool draw(const std::string& preamble, unsigned picture, glm::ivec2 size, glm::ivec2 target);

private:
    GlProgram program_;
    unsigned vao_ = 0;  // no attributes: the triangle comes from gl_VertexID
    int texel_ = -1;
};

}  // namespace qv
