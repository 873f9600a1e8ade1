#include <cstdlib>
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

bool any_caster(std::span<const DrawItem> items) {
    for (const DrawItem& item : items)
        if (item.casts_shadow) return true;
    return false;
}

// Whether the sun casts shadows in this scene at all; the casters are checked separately.
bool sun_shadows(const Lighting& lighting) {
    const DirectionalLight& sun = lighting.sun;
    const glm::vec3 sun_colour = sun.colour * std::max(sun.intensity, 0.0f);
    return sun.shadows && glm::dot(sun_colour, sun_colour) > 0.0f && lighting.shadow_radius > 0.0f;
}

bool fog_on(const Fog& fog) {
    return fog.end > fog.start;
}

SceneVariant variant_for(const Material& m, bool shadows, int lamps, bool fog) {
    return SceneVariant::choose(m.unlit, m.specular, shadows, lamps, fog);
}

}  // namespace

// The values every item of one camera shares, uploaded once per shader that draws them.
struct ScenePass::Frame {
    glm::mat4 view_proj{1.0f}, shadow_matrix{1.0f};
    glm::vec3 to_sun{0, 1, 0}, sun_colour{0.0f}, ambient{0.0f}, camera_pos{0.0f};
    float normal_offset = 0.0f;
    bool shadows = false, fog = false;
    glm::vec3 fog_colour{0.0f};
    glm::vec2 fog_range{0.0f};
    int lamps = 0;
    std::array<glm::vec4, kMaxPointLights> point_pos{};
    std::array<glm::vec3, kMaxPointLights> point_colour{};
};

ScenePass::~ScenePass() {
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_texture_) glDeleteTextures(1, &shadow_texture_);
    if (line_vao_) glDeleteVertexArrays(1, &line_vao_);
    if (line_vbo_) glDeleteBuffers(1, &line_vbo_);
}

bool ScenePass::build_variant(const SceneVariant& variant, std::string* error) {
    const int index = variant.index();
    if (programs_[index]) return true;
    auto p = std::make_unique<Program>();
    if (!p->gl.build(preamble_ + variant.defines(), shaders::kScene, error)) return false;
    const GlProgram& g = p->gl;
    p->u = {g.uniform("u_model"),        g.uniform("u_normal_matrix"), g.uniform("u_view_proj"),
            g.uniform("u_shadow_matrix"), g.uniform("u_uv_transform"), g.uniform("u_sun_dir"),
            g.uniform("u_normal_offset"), g.uniform("u_colour"),       g.uniform("u_specular"),
            g.uniform("u_sun_colour"),    g.uniform("u_ambient"),      g.uniform("u_point_count"),
            g.uniform("u_point_pos"),     g.uniform("u_point_colour"), g.uniform("u_camera_pos"),
            g.uniform("u_fog_colour"),    g.uniform("u_fog_range")};
    glUseProgram(g.id());
    glUniform1i(g.uniform("u_texture"), 0);
    glUniform1i(g.uniform("u_shadow_map"), 1);
    programs_[index] = std::move(p);
    return true;
}

bool ScenePass::make_shadow_map(int size, std::string* error) {
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_texture_) glDeleteTextures(1, &shadow_texture_);
    shadow_size_ = size;
    shadow_key_ = 0;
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
    return true;
}

void ScenePass::set_shadow_map_size(int size) {
    if (size != shadow_size_) make_shadow_map(size, nullptr);
}

bool ScenePass::init(const std::string& preamble, int shadow_map_size, std::string* error) {
    preamble_ = preamble;
    // The plainest lit shader is built now so a broken shader shows at creation; the others
    // are built when a scene first needs them.
    if (!build_variant(SceneVariant::choose(false, 0.0f, true, 0, true), error)) return false;
    if (!depth_.build(preamble, shaders::kDepth, error)) return false;
    if (!lines_.build(preamble, shaders::kLines, error)) return false;
    depth_mvp_ = depth_.uniform("u_mvp");
    lines_view_proj_ = lines_.uniform("u_view_proj");
    if (!make_shadow_map(shadow_map_size, error)) return false;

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

int ScenePass::lamps_on(const Lighting& lighting) const {
    int n = 0;
    for (const PointLight& p : lighting.point_lights)
        n += p.enabled && p.range > 0.0f && p.intensity > 0.0f ? 1 : 0;
    return std::min(n, kMaxPointLights);
}

bool ScenePass::warmed_up(const Lighting& lighting, std::span<const DrawItem> items,
                          const GpuResources& resources) const {
    const bool shadows = sun_shadows(lighting) && any_caster(items);
    const int lamps = lamps_on(lighting);
    const bool fog = fog_on(lighting.fog);
    for (const DrawItem& item : items) {
        if (!resources.mesh(item.mesh)) continue;
        const Program* p = programs_[variant_for(item.material, shadows, lamps, fog).index()].get();
        if (!p || !p->drawn) return false;
    }
    return true;
}

ScenePass::Program* ScenePass::use(const SceneVariant& variant, const Frame& f) {
    Program* p = programs_[variant.index()].get();
    if (!p) {
        std::string error;
        if (!build_variant(variant, &error)) return nullptr;
        p = programs_[variant.index()].get();
    }
    glUseProgram(p->gl.id());
    if (p->camera_stamp == draw_stamp_) return p;
    p->camera_stamp = draw_stamp_;
    const auto& u = p->u;
    glUniformMatrix4fv(u.view_proj, 1, GL_FALSE, glm::value_ptr(f.view_proj));
    glUniform3fv(u.camera_pos, 1, glm::value_ptr(f.camera_pos));
    if (variant.unlit) {
        // nothing of the sun
    } else {
        glUniform3fv(u.sun_dir, 1, glm::value_ptr(f.to_sun));
        glUniform3fv(u.sun_colour, 1, glm::value_ptr(f.sun_colour));
        glUniform3fv(u.ambient, 1, glm::value_ptr(f.ambient));
    }
    if (variant.shadows) {
        glUniformMatrix4fv(u.shadow_matrix, 1, GL_FALSE, glm::value_ptr(f.shadow_matrix));
        glUniform1f(u.normal_offset, f.normal_offset);
    }
    if (variant.light_slots > 0) {
        glUniform1i(u.point_count, std::min(f.lamps, variant.light_slots));
        glUniform4fv(u.point_pos, variant.light_slots, glm::value_ptr(f.point_pos[0]));
        glUniform3fv(u.point_colour, variant.light_slots, glm::value_ptr(f.point_colour[0]));
    }
    if (variant.fog) {
        glUniform3fv(u.fog_colour, 1, glm::value_ptr(f.fog_colour));
        glUniform2fv(u.fog_range, 1, glm::value_ptr(f.fog_range));
    }
    return p;
}

bool ScenePass::begin_viewport(const CameraView& camera, glm::ivec2 target, glm::mat4& view_proj) {
    const glm::ivec4 vp = viewport_pixels(camera.viewport, target);
    if (vp.z <= 0 || vp.w <= 0) return false;
    const int gl_y = target.y - vp.y - vp.w;  // GL counts rows from the bottom
    glViewport(vp.x, gl_y, vp.z, vp.w);
    // Clearing the whole target is the driver's fast path; a scissored clear draws.
    if (vp.x == 0 && gl_y == 0 && vp.z == target.x && vp.w == target.y) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, gl_y, vp.z, vp.w);
    }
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
    Frame f;
    f.sun_colour = sun.colour * std::max(sun.intensity, 0.0f);
    f.shadows = sun_shadows(lighting) && any_caster(items);
    f.to_sun = glm::dot(sun.direction, sun.direction) > 1e-12f ? -glm::normalize(sun.direction)
                                                               : glm::vec3(0, 1, 0);
    if (f.shadows) {
        const ShadowFit fit =
            fit_shadow(sun.direction, lighting.shadow_focus, lighting.shadow_radius, shadow_size_);
        f.shadow_matrix = fit.shadow_matrix;
        f.normal_offset = fit.texel_metres * 1.5f;
        // The map depends only on the light and the casters; a second camera over the same
        // world, or a frame where nothing moved, reuses it.
        std::uint64_t key = 0xCBF29CE484222325ull;
        key = fnv(key, glm::value_ptr(fit.light_view_proj), sizeof(glm::mat4));
        for (const DrawItem& item : items) {
            if (!item.casts_shadow) continue;
            key = fnv(key, &item.mesh.id, sizeof item.mesh.id);
            key = fnv(key, glm::value_ptr(item.model), sizeof(glm::mat4));
        }
        key |= 1;  // never 0, which means "empty"
        if (key != shadow_key_) {
            draw_shadow_map(fit.light_view_proj, items, resources, target_fbo, stats);
            shadow_key_ = key;
        }
    }

    if (!begin_viewport(camera, target, f.view_proj)) return;
    ++draw_stamp_;
    f.camera_pos = glm::vec3(glm::inverse(camera.view)[3]);
    f.ambient = lighting.ambient;
    f.fog = fog_on(lighting.fog);
    f.fog_colour = lighting.fog.colour;
    f.fog_range = {lighting.fog.start,
                   f.fog ? 1.0f / (lighting.fog.end - lighting.fog.start) : 0.0f};

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    // The enabled point lights nearest the camera, nearest first.
    std::array<std::pair<float, const PointLight*>, kMaxPointLights> chosen{};
    int count = 0;
    for (const PointLight& p : lighting.point_lights) {
        if (!p.enabled || p.range <= 0.0f || p.intensity <= 0.0f) continue;
        const glm::vec3 d = p.position - f.camera_pos;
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
    for (int i = 0; i < count; ++i) {
        const PointLight& p = *chosen[i].second;
        f.point_pos[i] = glm::vec4(p.position, 1.0f / p.range);
        f.point_colour[i] = p.colour * p.intensity;
    }
    f.lamps = count;

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glActiveTexture(GL_TEXTURE0);

    const Frustum frustum(f.view_proj);
    unsigned bound_vao = 0, bound_texture = 0;
    Program* bound = nullptr;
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
        const SceneVariant variant = variant_for(mat, f.shadows, f.lamps, f.fog);
        Program* p = programs_[variant.index()].get();
        if (!p || p != bound) {
            p = use(variant, f);
            if (!p) {
                ++stats.items_skipped;
                return;
            }
            bound = p;
        }
        if (tex != bound_texture) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bound_texture = tex;
        }
        if (mesh.vao != bound_vao) {
            glBindVertexArray(mesh.vao);
            bound_vao = mesh.vao;
        }
        const auto& u = p->u;
        const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(item.model));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
        glUniform4fv(u.colour, 1, glm::value_ptr(mat.colour));
        glUniform4f(u.uv_transform, mat.texture_scale.x, mat.texture_scale.y, mat.texture_offset.x,
                    mat.texture_offset.y);
        glUniform1f(u.specular, std::clamp(mat.specular, 0.0f, 1.0f));
        glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
        p->drawn = true;
        ++stats.draw_calls;
        ++stats.items_drawn;
        stats.triangles += mesh.index_count / 3;
    };

    opaque_.clear();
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
        // View-space z of the bounding sphere's centre: more negative is further away.
        const float z = glm::dot(view_row_z, glm::vec4(centre, 1.0f));
        if (item.material.transparent) {
            transparent_.push_back({z, static_cast<std::uint32_t>(i)});
            continue;
        }
        // Far edge of the sphere: near things first and big ones (the ground, a deck) after
        // what stands on them, so the depth test spares shading the pixels they hide.
        opaque_.push_back({radius - z, static_cast<std::uint32_t>(i)});
    }
    std::sort(opaque_.begin(), opaque_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    static const int only = getenv("QV_ONLY") ? atoi(getenv("QV_ONLY")) : 0;
    for (const auto& [key, index] : opaque_) {
        const GpuMesh& m = *resources.mesh(items[index].mesh);
        if (only == 1 && m.radius < 100) continue;  // the ground only
        if (only == 2 && m.radius >= 100) continue;  // all but the ground
        draw_item(items[index], m);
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
