#include "platform/render/BlobShadows.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/SceneBounds.h"

namespace qv {

namespace {

// Metres of blur at the shadow's edge, and how far past the thing's own outline its edge lies.
constexpr float kSoft = 0.3f;
constexpr float kSpread = 0.1f;
// The share of its height whose shadow lies off its footprint: a car's shadow is mostly that
// of its lower body; the glass house above is narrower.
constexpr float kThrowHeight = 0.5f;
// Metres above the ground the quad floats, with a polygon offset, clear of the ground's depth.
constexpr float kLift = 0.02f;
// A sun lower than this (tangent of its angle off the vertical) throws no longer a shadow.
constexpr float kMaxThrow = 2.0f;

}  // namespace

BlobShadows::~BlobShadows() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

BlobShadows::Program* BlobShadows::ready(const std::string& preamble, bool shadows) {
    Program& p = shadows ? with_map_ : without_map_;
    const bool fresh = p.gl.id() == 0;
    if (!p.gl.ready(preamble + (shadows ? "#define QV_SHADOWS 1\n" : "#define QV_SHADOWS 0\n"),
                    shaders::kBlob))
        return nullptr;
    if (fresh) {
        const GlProgram& g = p.gl;
        p.model = g.uniform("u_model");
        p.view_proj = g.uniform("u_view_proj");
        p.extent = g.uniform("u_extent");
        p.shadow_matrix = g.uniform("u_shadow_matrix");
        p.normal_offset = g.uniform("u_normal_offset");
        p.darken = g.uniform("u_darken");
        p.half = g.uniform("u_half");
        p.soft = g.uniform("u_soft");
        p.camera_pos = g.uniform("u_camera_pos");
        p.fog_range = g.uniform("u_fog_range");
        glUseProgram(g.id());
        glUniform1i(g.uniform("u_shadow_map"), 1);
    }
    if (!vao_) glGenVertexArrays(1, &vao_);
    return &p;
}

void BlobShadows::prepare(const std::string& preamble) {
    ready(preamble, true);
    ready(preamble, false);
}

glm::mat4 BlobShadows::quad_model(const glm::mat4& model, glm::vec3 size, glm::vec3 to_sun,
                                  glm::vec2& half) {
    // The sun's direction in the thing's own frame; the shadow falls away from it.
    const glm::mat3 axes(glm::normalize(glm::vec3(model[0])), glm::normalize(glm::vec3(model[1])),
                         glm::normalize(glm::vec3(model[2])));
    const glm::vec3 sun = glm::transpose(axes) * to_sun;
    glm::vec2 throw_per_metre(0.0f);
    if (sun.y > 1e-3f) throw_per_metre = -glm::vec2(sun.x, sun.z) / sun.y;
    const float t = glm::length(throw_per_metre);
    if (t > kMaxThrow) throw_per_metre *= kMaxThrow / t;
    const glm::vec2 shift = throw_per_metre * (size.y * kThrowHeight * 0.5f);
    half = glm::vec2(size.x, size.z) * 0.5f + glm::abs(shift) + kSpread;
    const glm::vec2 extent = half + kSoft;
    // The frame's own axes without its scale, then the quad's.
    glm::mat4 frame(1.0f);
    frame[0] = glm::vec4(axes[0], 0.0f);
    frame[1] = glm::vec4(axes[1], 0.0f);
    frame[2] = glm::vec4(axes[2], 0.0f);
    frame[3] = model[3];
    return glm::scale(glm::translate(frame, glm::vec3(shift.x, kLift, shift.y)),
                      glm::vec3(extent.x, 1.0f, extent.y));
}

void BlobShadows::draw(const std::string& preamble, std::span<const DrawItem> items,
                       const BlobLight& light, RenderStats& stats) {
    // No sun, no shadow: nothing to take away.
    const glm::vec3 lit = light.ambient + light.sun_colour * std::max(light.to_sun.y, 0.0f);
    if (glm::dot(light.sun_colour, light.sun_colour) <= 0.0f || light.to_sun.y <= 0.0f) return;
    const Frustum frustum(light.view_proj);
    Program* p = nullptr;
    for (const DrawItem& item : items) {
        if (item.blob == glm::vec3(0.0f)) continue;
        glm::vec2 half;
        const glm::mat4 quad = quad_model(item.model, item.blob, light.to_sun, half);
        const glm::vec3 centre(quad[3]);
        if (frustum.outside(centre, glm::length(half) + kSoft)) continue;
        if (!p) {
            p = ready(preamble, light.shadow_map != 0);
            if (!p) return;
            glUseProgram(p->gl.id());
            glUniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(light.view_proj));
            glUniformMatrix4fv(p->shadow_matrix, 1, GL_FALSE, glm::value_ptr(light.shadow_matrix));
            glUniform1f(p->normal_offset, light.normal_offset);
            glUniform3fv(p->darken, 1, glm::value_ptr(light.ambient / glm::max(lit, 1e-4f)));
            glUniform1f(p->soft, kSoft);
            glUniform3fv(p->camera_pos, 1, glm::value_ptr(light.camera_pos));
            glUniform2fv(p->fog_range, 1, glm::value_ptr(light.fog_range));
            glBindVertexArray(vao_);
            glEnable(GL_BLEND);
            // Colour times the shader's darkening; the alpha as it was.
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
        }
        const glm::vec2 extent = half + kSoft;
        const float radius = std::min({0.35f * std::min(half.x, half.y), 0.6f});
        glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(quad));
        glUniform2f(p->extent, extent.x, extent.y);
        glUniform3f(p->half, half.x, half.y, radius);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.draw_calls;
        ++stats.shadow_blobs;
    }
    if (!p) return;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace qv
