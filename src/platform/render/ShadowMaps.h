#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SceneBounds.h"

namespace qv {

class GpuResources;

// The sun's shadow map in two layers. Casters that stand still (DrawItem::moving false) go into
// a map of their own, drawn again only when one of them or the light changes. When moving casters
// are in view, the map the scene samples is that one with them drawn over it: each time one of
// them moves, the texels they covered last time are copied back from the still map (a depth
// blit of that rectangle only) and they are drawn again. With none in view the scene samples
// the still map itself. The picture is the same as drawing every caster each time.
class ShadowMaps {
public:
    ShadowMaps() = default;
    ~ShadowMaps();
    ShadowMaps(const ShadowMaps&) = delete;
    ShadowMaps& operator=(const ShadowMaps&) = delete;

    // The depth shader and both maps are made at the first update: a game's first frames
    // (its loading screen) draw no world and should not wait for them.
    void init(const std::string& preamble, int size);
    // Texels per side of both maps; what they held is drawn again at the next update.
    void resize(int size);
    int size() const { return size_; }

    // Brings the sampled map up to date for this light and these casters, with what it cost in
    // `stats`, and leaves `target_fbo` bound. Returns the depth texture to sample, or 0 when
    // the maps cannot be made on this driver (written to stderr once): no shadows then.
    unsigned update(const glm::mat4& light_view_proj, std::span<const DrawItem> items,
                    const GpuResources& resources, unsigned target_fbo, RenderStats& stats);
    // The still casters' map. Where no moving caster was drawn it holds what the sampled map
    // holds, and it is not drawn in the frame that samples it, so the driver need not wait for
    // a pass to finish before drawing with it.
    unsigned still_texture() const { return still_.texture; }
    // Whether the shadow lookups of a surface inside this sphere can land where the last update
    // drew moving casters, so that it must sample what update() returned.
    bool under_moving(glm::vec3 centre, float radius) const;

private:
    struct Layer {
        unsigned fbo = 0, texture = 0;
    };
    // A texel rectangle [x0, x1) x [y0, y1) of the maps; empty when x0 >= x1.
    struct Texels {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    // The shader and the layers at the size asked, made at the first update after the size is
    // set; false when the driver refuses them.
    bool made();
    bool make_layer(Layer& layer, std::string* error);
    void drop_layers();
    void begin_depth_pass(const Layer& layer, bool clear);
    // Where an item's bounding sphere lands on the maps, a texel of margin round it.
    Texels footprint(const glm::mat4& light_view_proj, glm::vec3 centre, float radius) const;

    // What one update draws with.
    struct Pass {
        const glm::mat4& light_view_proj;
        Frustum frustum;
        const GpuResources& resources;
        RenderStats& stats;
    };
    void draw_caster(const DrawItem& item, const Pass& pass, unsigned& bound_vao) const;
    static bool seen(const DrawItem& item, const Pass& pass, glm::vec3& centre, float& radius);
    void redraw_still(std::span<const DrawItem> items, const Pass& pass, unsigned& bound_vao);
    void compose_moving(const Pass& pass, unsigned& bound_vao);

    GlProgram depth_;
    int depth_mvp_ = -1;
    glm::mat4 light_view_proj_{1.0f};  // of the last update
    std::string preamble_;
    int size_ = 0;
    bool layers_refused_ = false;  // at this size
    Layer still_, composed_;
    // What the layers hold now; 0: nothing yet.
    std::uint64_t still_key_ = 0;
    std::uint64_t moving_key_ = 0;
    std::uint64_t composed_still_key_ = 0;  // the still map the composed one was copied from
    Texels composed_dirty_;                 // where the composed map differs from the still one

    struct Moving {
        const DrawItem* item;
        Texels texels;
    };
    std::vector<Moving> moving_;  // this update's moving casters in the light's view; reused
};

}  // namespace qv
