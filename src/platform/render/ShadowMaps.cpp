#include "platform/render/ShadowMaps.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GpuResources.h"
#include "platform/render/RenderHash.h"
#include "platform/render/SceneBounds.h"

namespace qv {

namespace {

// The mesh id and the transform are what the key knows of an item. The hash is chained, so the
// same casters in another order count as a change and cost a redraw.
std::uint64_t hash_item(std::uint64_t h, const DrawItem& item) {
    h = hash_words(h, &item.mesh.id, sizeof item.mesh.id);
    return hash_words(h, glm::value_ptr(item.model), sizeof(glm::mat4));
}

}  // namespace

ShadowMaps::~ShadowMaps() {
    drop_layers();
}

void ShadowMaps::drop_layers() {
    for (Layer* l : {&still_, &composed_}) {
        if (l->fbo) glDeleteFramebuffers(1, &l->fbo);
        if (l->texture) glDeleteTextures(1, &l->texture);
        *l = {};
    }
    // Keys made by update() are odd, so 0 matches none of them and the next update draws the new
    // textures from scratch.
    still_key_ = moving_key_ = composed_still_key_ = 0;
    composed_dirty_ = {};
}

bool ShadowMaps::make_layer(Layer& layer, std::string* error) {
    glGenTextures(1, &layer.texture);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    // Both layers share this format: a depth blit between them needs it. Sixteen bits cut the
    // light's box (some 140 m deep) into 2 mm steps, well inside the bias; they are half the
    // bytes of 24 (stored in 32) to copy, write and sample each frame, and 16 MB less at 2048.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering on a compare texture gives 2x2 PCF in hardware.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint previous_fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_fbo);
    glGenFramebuffers(1, &layer.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, layer.texture, 0);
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

void ShadowMaps::resize(int size) {
    drop_layers();
    size_ = size;
    layers_refused_ = false;  // the layers are made again at the next update
}

void ShadowMaps::init(const std::string& preamble, int size) {
    preamble_ = preamble;
    size_ = size;
}

bool ShadowMaps::made() {
    if (still_.texture) return true;
    if (layers_refused_ || !depth_.ready(preamble_, shaders::kDepth)) return false;
    depth_mvp_ = depth_.uniform("u_mvp");
    std::string error;
    if (make_layer(still_, &error) && make_layer(composed_, &error)) return true;
    drop_layers();
    layers_refused_ = true;
    std::fprintf(stderr, "quorvale: shadows are off: %s\n", error.c_str());
    return false;
}

void ShadowMaps::begin_depth_pass(const Layer& layer, bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask and the scissor box, so both are set before it. Without `clear`
    // the depths copied from the still map stay, and new casters are tested against them.
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces cast, so single-sided ground and ramps still shadow what is under them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep faces, so that surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth_.id());
}

ShadowMaps::Texels ShadowMaps::footprint(const glm::mat4& light_view_proj, glm::vec3 centre,
                                         float radius) const {
    // The light's projection is orthographic: clip xy is the map's -1..1 directly, and a sphere
    // stretches by the length of the matrix's first two rows.
    const glm::vec4 c = light_view_proj * glm::vec4(centre, 1.0f);
    // glm indexes column first, so this gathers the xyz of the matrix's first row.
    const glm::vec3 row_x(light_view_proj[0][0], light_view_proj[1][0], light_view_proj[2][0]);
    const glm::vec3 row_y(light_view_proj[0][1], light_view_proj[1][1], light_view_proj[2][1]);
    const float rx = radius * glm::length(row_x), ry = radius * glm::length(row_y);
    const float s = 0.5f * static_cast<float>(size_);
    // Clip -1..1 becomes 0..size_, rounded outwards with a texel to spare. On a 1024 map a sphere
    // spanning -0.1..0.1 covers 460.8..563.2 and gives [459, 565). Clamping makes one wholly off
    // the map empty.
    const auto lo = [&](float v) {
        return std::clamp(static_cast<int>(std::floor((v + 1.0f) * s)) - 1, 0, size_);
    };
    const auto hi = [&](float v) {
        return std::clamp(static_cast<int>(std::ceil((v + 1.0f) * s)) + 1, 0, size_);
    };
    return {lo(c.x - rx), lo(c.y - ry), hi(c.x + rx), hi(c.y + ry)};
}

bool ShadowMaps::under_moving(glm::vec3 centre, float radius) const {
    if (moving_.empty()) return false;  // the still map was returned
    // The scene pushes each lookup off its surface by under two texels; three spare ones.
    constexpr int kLookupMargin = 3;
    const Texels t = footprint(light_view_proj_, centre, radius);
    const Texels& d = composed_dirty_;
    // Overlap of half-open rectangles. With dirty columns [100, 200), a surface ending at 98
    // counts as touching (100 < 101) and one ending at 97 does not.
    return t.x0 - kLookupMargin < d.x1 && d.x0 < t.x1 + kLookupMargin &&
           t.y0 - kLookupMargin < d.y1 && d.y0 < t.y1 + kLookupMargin;
}

// Draws one caster into the bound depth layer.
void ShadowMaps::draw_caster(const DrawItem& item, const Pass& pass, unsigned& bound_vao) const {
    const GpuMesh* mesh = pass.resources.mesh(item.mesh);
    if (!mesh) return;
    const glm::mat4 mvp = pass.light_view_proj * item.model;
    glUniformMatrix4fv(depth_mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    if (mesh->vao != bound_vao) {
        glBindVertexArray(mesh->vao);
        bound_vao = mesh->vao;
    }
    glDrawElements(GL_TRIANGLES, mesh->index_count, GL_UNSIGNED_INT, nullptr);
    ++pass.stats.draw_calls;
}

// An item's sphere when its mesh is there and the sun sees it.
bool ShadowMaps::seen(const DrawItem& item, const Pass& pass, glm::vec3& centre, float& radius) {
    const GpuMesh* mesh = pass.resources.mesh(item.mesh);
    if (!mesh) return false;
    world_sphere(*mesh, item.model, centre, radius);
    return !pass.frustum.outside(centre, radius);
}

void ShadowMaps::redraw_still(std::span<const DrawItem> items, const Pass& pass,
                              unsigned& bound_vao) {
    begin_depth_pass(still_, true);
    for (const DrawItem& item : items) {
        if (!item.casts_shadow || item.moving) continue;
        glm::vec3 centre;
        float radius;
        if (seen(item, pass, centre, radius)) draw_caster(item, pass, bound_vao);
    }
    ++pass.stats.shadow_still_passes;
    ++pass.stats.shadow_passes;
}

void ShadowMaps::compose_moving(const Pass& pass, unsigned& bound_vao) {
    // Put the still casters back where moving ones were drawn, or everywhere when the still map
    // is new since.
    Texels copy = composed_dirty_;
    if (composed_still_key_ != still_key_) copy = {0, 0, size_, size_};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, composed_.fbo);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (!copy.empty()) {
        glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    begin_depth_pass(composed_, false);
    Texels dirty{size_, size_, 0, 0};
    for (const Moving& m : moving_) {
        draw_caster(*m.item, pass, bound_vao);
        dirty = {std::min(dirty.x0, m.texels.x0), std::min(dirty.y0, m.texels.y0),
                 std::max(dirty.x1, m.texels.x1), std::max(dirty.y1, m.texels.y1)};
    }
    composed_dirty_ = dirty;
    composed_still_key_ = still_key_;
    ++pass.stats.shadow_moving_passes;
    ++pass.stats.shadow_passes;
}

unsigned ShadowMaps::update(const glm::mat4& light_view_proj, std::span<const DrawItem> items,
                            const GpuResources& resources, unsigned target_fbo,
                            RenderStats& stats) {
    if (!made()) return 0;
    const Pass pass{light_view_proj, Frustum(light_view_proj), resources, stats};
    std::uint64_t still_key =
        hash_words(kHashStart, glm::value_ptr(light_view_proj), sizeof(glm::mat4));
    std::uint64_t moving_key = still_key;
    moving_.clear();
    for (const DrawItem& item : items) {
        if (!item.casts_shadow) continue;
        if (!item.moving) {
            still_key = hash_item(still_key, item);
            continue;
        }
        glm::vec3 centre;
        float radius;
        if (!seen(item, pass, centre, radius)) continue;
        moving_key = hash_item(moving_key, item);
        moving_.push_back({&item, footprint(light_view_proj, centre, radius)});
    }
    still_key |= 1;  // never 0, which means "nothing yet"
    moving_key |= 1;

    bool drew = false;
    unsigned bound_vao = 0;
    if (still_key != still_key_) {
        redraw_still(items, pass, bound_vao);
        still_key_ = still_key;
        drew = true;
    }

    unsigned sampled = still_.texture;
    if (!moving_.empty()) {
        sampled = composed_.texture;
        if (moving_key != moving_key_ || composed_still_key_ != still_key_) {
            compose_moving(pass, bound_vao);
            moving_key_ = moving_key;
            drew = true;
        }
    } else {
        // The composed map keeps what it held; its dirty rectangle says where it differs.
        moving_key_ = moving_key;
    }
    light_view_proj_ = light_view_proj;
    if (drew) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
    }
    return sampled;
}

}  // namespace qv
