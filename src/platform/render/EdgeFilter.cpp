/*
 * Draws a single triangle that samples the finished picture through the edge shader, building
 * program and vertex array on the first call that succeeds and reusing them afterwards.
 */
#include "platform/render/EdgeFilter.h"

#include <epoxy/gl.h>

namespace qv {

EdgeFilter::~EdgeFilter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeFilter::draw(const std::string& preamble, unsigned picture, glm::ivec2 size,
                      glm::ivec2 target) {
    if (!program_.ready(preamble, shaders::kEdgeFilter)) return false;
    // vao_ doubles as the mark that set-up is done: sampler unit and location are fixed once per
    // program.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glUseProgram(program_.id());
        glUniform1i(program_.uniform("u_picture"), 0);
        texel_ = program_.uniform("u_texel");
    }
    glViewport(0, 0, target.x, target.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_.id());
    // One texel in texture coordinates: 1/1280 across for a picture 1280 wide.
    glUniform2f(texel_, 1.0f / float(size.x), 1.0f / float(size.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    return true;
}

}  // namespace qv
