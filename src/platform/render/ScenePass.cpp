#include "platform/render/ScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/CameraMath.h"
#include "platform/render/GpuResources.h"
#include "platform/render/ShadowFit.h"

namespace qv {

namespace {

constexpr int kMaxPointLights = 8;  // matches the scene shader's arrays

// Frustum planes (xyz normal pointing inside, w distance) of a view-projection matrix.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }

    bool outside(glm::vec3 centre, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
        }
        return false;
    }
};

// World-space bounding sphere of an item.
void world_sphere(const GpuMesh& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
    centre = glm::vec3(model * glm::vec4(mesh.centre, 1.0f));
    const float sx = glm::dot(glm::vec3(model[0]), glm::vec3(model[0]));
    const float sy = glm::dot(glm::vec3(model[1]), glm::vec3(model[1]));
    const float sz = glm::dot(glm::vec3(model[2]), glm::vec3(model[2]));
    radius = mesh.radius * std::sqrt(std::max({sx, sy, sz}));
}

std::uint64_t fnv(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

}  // namespace

ScenePass::~ScenePass() {
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_texture_) glDeleteTextures(1, &shadow_texture_);
    if (line_vao_) glDeleteVertexArrays(1, &line_vao_);
    if (line_vbo_) glDeleteBuffers(1, &line_vbo_);
}

bool ScenePass::init(const std::string& preamble, int shadow_map_size, std::string* error) {
    if (!scene_.build(preamble, shaders::kScene, error)) return false;
    if (!depth_.build(preamble, shaders::kDepth, error)) return false;
    if (!lines_.build(preamble, shaders::kLines, error)) return false;

    const GlProgram& s = scene_;
    u_ = {s.uniform("u_model"),         s.uniform("u_normal_matrix"), s.uniform("u_view_proj"),
          s.uniform("u_shadow_matrix"), s.uniform("u_uv_transform"),  s.uniform("u_sun_dir"),
          s.uniform("u_normal_offset"), s.uniform("u_colour"),        s.uniform("u_unlit"),
          s.uniform("u_specular"),      s.uniform("u_sun_colour"),    s.uniform("u_ambient"),
          s.uniform("u_shadows"),       s.uniform("u_shadow_texel"),  s.uniform("u_point_count"),
          s.uniform("u_point_pos"),     s.uniform("u_point_colour"),  s.uniform("u_camera_pos"),
          s.uniform("u_fog"),           s.uniform("u_fog_range"),     s.uniform("u_texture"),
          s.uniform("u_shadow_map")};
    glUseProgram(scene_.id());
    glUniform1i(u_.texture, 0);
    glUniform1i(u_.shadow_map, 1);
    depth_mvp_ = depth_.uniform("u_mvp");
    lines_view_proj_ = lines_.uniform("u_view_proj");

    shadow_size_ = shadow_map_size;
    glGenTextures(1, &shadow_texture_);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size_, shadow_size_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering on a compare texture gives 2x2 PCF in hardware.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint previous_fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_fbo);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_fbo));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error)
            *error = "shadow map framebuffer incomplete (status " + std::to_string(status) + ")";
        return false;
    }

    // Debug lines: one instance per segment, the two ends picked by gl_VertexID.
    glGenVertexArrays(1, &line_vao_);
    glGenBuffers(1, &line_vbo_);
    glBindVertexArray(line_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, line_vbo_);
    const auto attrib = [](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Line3),
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(index, 1);
    };
    attrib(0, 3, offsetof(Line3, a));
    attrib(1, 3, offsetof(Line3, b));
    attrib(2, 4, offsetof(Line3, colour));
    glBindVertexArray(0);
    return true;
}

bool ScenePass::begin_viewport(const CameraView& camera, glm::ivec2 target, glm::mat4& view_proj) {
    const glm::ivec4 vp = viewport_pixels(camera.viewport, target);
    if (vp.z <= 0 || vp.w <= 0) return false;
    const int gl_y = target.y - vp.y - vp.w;  // GL counts rows from the bottom
    glViewport(vp.x, gl_y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, gl_y, vp.z, vp.w);
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    if (camera.clear_colour) {
        const glm::vec4 c = *camera.clear_colour;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    glDepthMask(GL_TRUE);
    glClear(clear);
    glDisable(GL_SCISSOR_TEST);
    view_proj = camera_projection(camera, glm::vec2(vp.z, vp.w)) * camera.view;
    return true;
}

void ScenePass::draw_shadow_map(const glm::mat4& light_view_proj, std::span<const DrawItem> items,
                                const GpuResources& resources, unsigned target_fbo,
                                RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces cast, so single-sided ground and ramps still shadow what is under them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth_.id());
    const Frustum frustum(light_view_proj);
    unsigned bound_vao = 0;
    for (const DrawItem& item : items) {
        if (!item.casts_shadow) continue;
        const GpuMesh* mesh = resources.mesh(item.mesh);
        if (!mesh) continue;
        glm::vec3 centre;
        float radius;
        world_sphere(*mesh, item.model, centre, radius);
        if (frustum.outside(centre, radius)) continue;
        const glm::mat4 mvp = light_view_proj * item.model;
        glUniformMatrix4fv(depth_mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        if (mesh->vao != bound_vao) {
            glBindVertexArray(mesh->vao);
            bound_vao = mesh->vao;
        }
        glDrawElements(GL_TRIANGLES, mesh->index_count, GL_UNSIGNED_INT, nullptr);
        ++stats.draw_calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
    ++stats.shadow_passes;
}

void ScenePass::draw(const CameraView& camera, const Lighting& lighting,
                     std::span<const DrawItem> items, const GpuResources& resources,
                     glm::ivec2 target, unsigned target_fbo, RenderStats& stats) {
    const DirectionalLight& sun = lighting.sun;
    const glm::vec3 sun_colour = sun.colour * std::max(sun.intensity, 0.0f);
    bool shadows =
        sun.shadows && glm::dot(sun_colour, sun_colour) > 0.0f && lighting.shadow_radius > 0.0f;
    const glm::vec3 to_sun = glm::dot(sun.direction, sun.direction) > 1e-12f
                                 ? -glm::normalize(sun.direction)
                                 : glm::vec3(0, 1, 0);
    ShadowFit fit;
    if (shadows) {
        fit =
            fit_shadow(sun.direction, lighting.shadow_focus, lighting.shadow_radius, shadow_size_);
        // The map depends only on the light and the casters; a second camera over the same
        // world, or a frame where nothing moved, reuses it.
        std::uint64_t key = 0xCBF29CE484222325ull;
        key = fnv(key, glm::value_ptr(fit.light_view_proj), sizeof(glm::mat4));
        int casters = 0;
        for (const DrawItem& item : items) {
            if (!item.casts_shadow) continue;
            key = fnv(key, &item.mesh.id, sizeof item.mesh.id);
            key = fnv(key, glm::value_ptr(item.model), sizeof(glm::mat4));
            ++casters;
        }
        key |= 1;  // never 0, which means "empty"
        if (casters == 0) {
            shadows = false;  // nothing to cast: skip the pass and the lookups
        } else if (key != shadow_key_) {
            draw_shadow_map(fit.light_view_proj, items, resources, target_fbo, stats);
            shadow_key_ = key;
        }
    }

    glm::mat4 view_proj;
    if (!begin_viewport(camera, target, view_proj)) return;
    const glm::vec3 camera_pos = glm::vec3(glm::inverse(camera.view)[3]);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    glUseProgram(scene_.id());
    glUniformMatrix4fv(u_.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
    glUniformMatrix4fv(u_.shadow_matrix, 1, GL_FALSE, glm::value_ptr(fit.shadow_matrix));
    glUniform3fv(u_.sun_dir, 1, glm::value_ptr(to_sun));
    glUniform3fv(u_.sun_colour, 1, glm::value_ptr(sun_colour));
    glUniform3fv(u_.ambient, 1, glm::value_ptr(lighting.ambient));
    glUniform1f(u_.shadows, shadows ? 1.0f : 0.0f);
    glUniform1f(u_.normal_offset, fit.texel_metres * 1.5f);
    const float texel = 1.0f / static_cast<float>(shadow_size_);
    glUniform2f(u_.shadow_texel, texel, texel);
    glUniform3fv(u_.camera_pos, 1, glm::value_ptr(camera_pos));
    const Fog& fog = lighting.fog;
    const bool fog_on = fog.end > fog.start;
    glUniform4f(u_.fog, fog.colour.r, fog.colour.g, fog.colour.b, fog_on ? 1.0f : 0.0f);
    glUniform2f(u_.fog_range, fog.start, fog_on ? 1.0f / (fog.end - fog.start) : 0.0f);

    // The enabled point lights nearest the camera, nearest first.
    std::array<std::pair<float, const PointLight*>, kMaxPointLights> chosen{};
    int count = 0;
    for (const PointLight& p : lighting.point_lights) {
        if (!p.enabled || p.range <= 0.0f || p.intensity <= 0.0f) continue;
        const glm::vec3 d = p.position - camera_pos;
        const float dist2 = glm::dot(d, d);
        if (count == kMaxPointLights && dist2 >= chosen[count - 1].first) continue;
        int i = std::min(count, kMaxPointLights - 1);
        while (i > 0 && chosen[i - 1].first > dist2) {
            chosen[i] = chosen[i - 1];
            --i;
        }
        chosen[i] = {dist2, &p};
        count = std::min(count + 1, kMaxPointLights);
    }
    std::array<glm::vec4, kMaxPointLights> point_pos{};
    std::array<glm::vec3, kMaxPointLights> point_colour{};
    for (int i = 0; i < count; ++i) {
        const PointLight& p = *chosen[i].second;
        point_pos[i] = glm::vec4(p.position, 1.0f / p.range);
        point_colour[i] = p.colour * p.intensity;
    }
    glUniform1i(u_.point_count, count);
    glUniform4fv(u_.point_pos, kMaxPointLights, glm::value_ptr(point_pos[0]));
    glUniform3fv(u_.point_colour, kMaxPointLights, glm::value_ptr(point_colour[0]));

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glActiveTexture(GL_TEXTURE0);

    const Frustum frustum(view_proj);
    unsigned bound_vao = 0, bound_texture = 0;
    const auto draw_item = [&](const DrawItem& item, const GpuMesh& mesh) {
        const Material& mat = item.material;
        unsigned tex = resources.white_texture();
        if (mat.texture) {
            const GpuTexture* t = resources.texture(mat.texture);
            if (!t) {
                ++stats.items_skipped;
                return;
            }
            tex = t->id;
        }
        if (tex != bound_texture) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bound_texture = tex;
        }
        if (mesh.vao != bound_vao) {
            glBindVertexArray(mesh.vao);
            bound_vao = mesh.vao;
        }
        const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(item.model));
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(u_.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
        glUniform4fv(u_.colour, 1, glm::value_ptr(mat.colour));
        glUniform4f(u_.uv_transform, mat.texture_scale.x, mat.texture_scale.y, mat.texture_offset.x,
                    mat.texture_offset.y);
        glUniform1f(u_.unlit, mat.unlit ? 1.0f : 0.0f);
        glUniform1f(u_.specular, std::clamp(mat.specular, 0.0f, 1.0f));
        glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
        ++stats.draw_calls;
        ++stats.items_drawn;
        stats.triangles += mesh.index_count / 3;
    };

    transparent_.clear();
    const glm::vec4 view_row_z(camera.view[0][2], camera.view[1][2], camera.view[2][2],
                               camera.view[3][2]);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const GpuMesh* mesh = resources.mesh(item.mesh);
        if (!mesh) {
            ++stats.items_skipped;
            continue;
        }
        glm::vec3 centre;
        float radius;
        world_sphere(*mesh, item.model, centre, radius);
        if (frustum.outside(centre, radius)) {
            ++stats.items_culled;
            continue;
        }
        if (item.material.transparent) {
            // View-space z of the bounding sphere's centre: more negative is further away.
            transparent_.push_back(
                {glm::dot(view_row_z, glm::vec4(centre, 1.0f)), static_cast<std::uint32_t>(i)});
            continue;
        }
        draw_item(item, *mesh);
    }

    if (!transparent_.empty()) {
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const auto& [depth, index] : transparent_) {
            const DrawItem& item = items[index];
            draw_item(item, *resources.mesh(item.mesh));
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void ScenePass::draw_lines(const CameraView& camera, std::span<const Line3> lines, bool depth_test,
                           glm::ivec2 target, RenderStats& stats) {
    if (lines.empty()) return;
    const glm::ivec4 vp = viewport_pixels(camera.viewport, target);
    if (vp.z <= 0 || vp.w <= 0) return;
    glViewport(vp.x, target.y - vp.y - vp.w, vp.z, vp.w);
    const glm::mat4 view_proj = camera_projection(camera, glm::vec2(vp.z, vp.w)) * camera.view;

    glBindBuffer(GL_ARRAY_BUFFER, line_vbo_);
    const std::size_t bytes = lines.size() * sizeof(Line3);
    if (lines.size() > line_capacity_) line_capacity_ = std::max(lines.size(), line_capacity_ * 2);
    // Fresh storage each time (orphaning) so the driver need not wait for last frame's lines.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(line_capacity_ * sizeof(Line3)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), lines.data());

    if (depth_test) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(lines_.id());
    glUniformMatrix4fv(lines_view_proj_, 1, GL_FALSE, glm::value_ptr(view_proj));
    glBindVertexArray(line_vao_);
    glDrawArraysInstanced(GL_LINES, 0, 2, static_cast<GLsizei>(lines.size()));
    ++stats.draw_calls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
}

}  // namespace qv
