// The scene pass getting its shaders ready behind a cover, a few a frame.
#include <epoxy/gl.h>

#include <chrono>
#include <unordered_set>
#include <vector>

#include "platform/render/ScenePassFrame.h"

namespace qv {

using namespace scene_pass;

ShaderWarmUp ScenePass::warm_up(const CameraView& camera, const Lighting& lighting,
                                std::span<const DrawItem> items, const GpuResources& resources,
                                glm::ivec2 target, unsigned target_fbo, double budget_ms,
                                RenderStats& stats) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    // Each shader with each texture and blending its items use: a software driver builds its
    // machine code for the texture's sampling and the blending too. One item of each pair that
    // has not drawn yet is enough.
    const bool shadows = sun_shadows(lighting) && lighting.shadow_map && any_caster(items);
    if (sun_shadows(lighting) && any_blob(items)) blobs_.prepare(preamble_);
    const int lamps = lamps_on(lighting);
    const bool fog = fog_on(lighting.fog);
    std::unordered_set<std::uint64_t> seen;
    struct Waiting {
        std::uint64_t key;
        const DrawItem* item;
        bool fogged;
    };
    std::vector<Waiting> waiting;
    ShaderWarmUp progress;
    for (const DrawItem& item : items) {
        if (!resources.mesh(item.mesh)) continue;
        if (item.material.texture && !resources.texture(item.material.texture)) continue;
        // Fogged, and without fog for when it stands wholly nearer than the fog's start.
        for (const bool fogged : {true, false}) {
            if (!fogged && !(fog && item.material.fog)) continue;
            const int index = variant_for(item.material, *resources.mesh(item.mesh), shadows,
                                          lamps, fog && fogged)
                                  .index();
            const std::uint64_t key = (std::uint64_t(index) << 33) |
                                      (std::uint64_t(item.material.transparent) << 32) |
                                      item.material.texture.id;
            if (!seen.insert(key).second) continue;
            ++progress.needed;
            if (broken_[index] || warmed_.contains(key)) {
                ++progress.ready;
            } else {
                waiting.push_back({key, &item, fogged});
            }
        }
    }
    if (waiting.empty()) return progress;

    const int passes_before = stats.shadow_passes;
    Frame f;
    if (!begin(camera, lighting, items, resources, target, target_fbo, stats, f)) return progress;
    // The shadow map's first pass builds the depth shader: that may be this call's share.
    bool worked = stats.shadow_passes > passes_before;
    const auto spent = [&] {
        return std::chrono::duration<double, std::milli>(clock::now() - start).count() >= budget_ms;
    };
    for (const auto& [key, item, fogged] : waiting) {
        if (worked && spent()) break;
        worked = true;
        if (item->material.transparent) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        draw_item(*item, *resources.mesh(item->mesh), resources, f, stats, false, 1, fogged);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        const int index = static_cast<int>(key >> 33);
        const Program* p = programs_[index].get();
        if ((p && p->drawn) || broken_[index]) {
            warmed_.insert(key);
            ++progress.ready;
        }
    }
    glBindVertexArray(0);
    return progress;
}

}  // namespace qv
