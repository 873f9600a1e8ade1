/*
 * Marks window rectangles in the depth buffer at the near plane, so that the world drawn
 * afterwards fails the depth test there. Setting the rectangles only builds triangles in memory;
 * drawing uploads them, and makes the GL objects the first time there is something to draw. Set
 * them before drawing, and draw after the depth is cleared but before the world.
 */
#include "platform/render/ScreenOccluders.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/ShaderSources.h"

namespace qv {

ScreenOccluders::~ScreenOccluders() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void ScreenOccluders::set(std::span<const glm::vec4> rects) {
    vertices_.clear();
    for (const glm::vec4& r : rects) {
        // The negated tests drop NaN sizes as well as zero and negative ones.
        if (!(r.z > 0.0f) || !(r.w > 0.0f)) continue;
        // Window fractions to clip space: y grows upwards there. z -1 is the near plane.
        // Counter-clockwise, so that the scene's back-face culling keeps them.
        const float x0 = r.x * 2.0f - 1.0f, x1 = (r.x + r.z) * 2.0f - 1.0f;
        // A rectangle (0.25, 0.5, 0.5, 0.25) spans x -0.5 to 0.5 and y 0 down to -0.5.
        const float y0 = 1.0f - r.y * 2.0f, y1 = 1.0f - (r.y + r.w) * 2.0f;
        vertices_.insert(vertices_.end(), {{x0, y0, -1.0f},
                                           {x0, y1, -1.0f},
                                           {x1, y1, -1.0f},
                                           {x0, y0, -1.0f},
                                           {x1, y1, -1.0f},
                                           {x1, y0, -1.0f}});
    }
}

bool ScreenOccluders::draw(const std::string& preamble) {
    // Nothing to cover is not a failure.
    if (vertices_.empty()) return true;
    if (!program_.ready(preamble, shaders::kDepth)) return false;
    if (!vao_) {
        mvp_ = program_.uniform("u_mvp");
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    }
    glUseProgram(program_.id());
    const glm::mat4 identity(1.0f);
    // The vertices are already in clip space, so the shader's matrix must change nothing.
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(identity));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(glm::vec3)),
                 vertices_.data(), GL_STREAM_DRAW);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // Writes the depth whatever is there already. The test itself must stay enabled, as GL writes
    // no depth without it.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glDepthFunc(GL_LESS);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    return true;
}

}  // namespace qv
