/*
 * Picks the smallest scene shader that still gives a draw its picture, and numbers the shaders so
 * that they can be kept in an array. The choice drops features that cannot show, the flags pack
 * into an index, and unpacking that index gives the flags back. Packing and unpacking mirror each
 * other, so a change to one layout needs the same change in the other and in kCount.
 */
#include "platform/render/SceneVariant.h"

#include <algorithm>

namespace qv {

namespace {

int tier_of(int slots) {
    return slots == 0 ? 0 : slots <= SceneVariant::kFewLights ? 1 : 2;
}

constexpr int kTierSlots[3] = {0, SceneVariant::kFewLights, SceneVariant::kManyLights};
// The textured variants follow all the untextured ones.
constexpr int kFlatFirst = 52;
// 26 a half: 24 lit variants, then 2 unlit ones at offsets 24 and 25.
constexpr int kUntextured = kFlatFirst / 2;

}  // namespace

SceneVariant SceneVariant::choose(bool unlit, float specular, bool shadows, int point_lights,
                                  bool fog, bool textured, bool flat_mesh) {
    SceneVariant v;
    v.fog = fog;
    v.textured = textured;
    v.unlit = unlit;
    // The remaining flags keep their defaults, so unlit draws that differ only in lamps or shadows
    // share one shader.
    if (unlit) return v;
    v.shadows = shadows;
    v.specular = specular > 0.0f;
    // Rounds the lamp count up to a shader size: 2 lamps give 2 slots, 3 give 8, and 20 are
    // clamped to 8.
    v.light_slots = kTierSlots[tier_of(std::clamp(point_lights, 0, kManyLights))];
    // Lamps and a highlight need the surface's place and normal at every pixel.
    v.flat = flat_mesh && !v.specular && v.light_slots == 0;
    return v;
}

int SceneVariant::index() const {
    if (flat) return kFlatFirst + (textured ? 4 : 0) + (shadows ? 2 : 0) + (fog ? 1 : 0);
    const int t = textured ? kUntextured : 0;
    if (unlit) return t + 24 + (fog ? 1 : 0);
    // Textured, 2 slots, shadows, no highlight, fog: 26 + ((1 * 2 + 1) * 2 + 0) * 2 + 1 = 39.
    return t + ((tier_of(light_slots) * 2 + (shadows ? 1 : 0)) * 2 + (specular ? 1 : 0)) * 2 +
           (fog ? 1 : 0);
}

SceneVariant SceneVariant::from_index(int index) {
    SceneVariant v;
    if (index >= kFlatFirst) {
        index -= kFlatFirst;
        v.flat = true;
        v.textured = index >= 4;
        v.shadows = (index / 2) % 2 == 1;
        v.fog = index % 2 == 1;
        return v;
    }
    v.textured = index >= kUntextured;
    // Index 39 leaves 13 here: fog is on, the highlight off, shadows on, and 13 / 8 picks tier 1.
    index %= kUntextured;
    v.fog = index % 2 == 1;
    if (index >= 24) {
        v.unlit = true;
        return v;
    }
    v.specular = (index / 2) % 2 == 1;
    v.shadows = (index / 4) % 2 == 1;
    v.light_slots = kTierSlots[index / 8];
    return v;
}

std::string SceneVariant::defines() const {
    return "#define QV_UNLIT " + std::to_string(unlit ? 1 : 0) + "\n#define QV_SHADOWS " +
           std::to_string(shadows ? 1 : 0) + "\n#define QV_POINT_LIGHTS " +
           std::to_string(light_slots) + "\n#define QV_SPECULAR " +
           std::to_string(specular ? 1 : 0) + "\n#define QV_FOG " + std::to_string(fog ? 1 : 0) +
           "\n#define QV_TEXTURED " + std::to_string(textured ? 1 : 0) + "\n#define QV_FLAT " +
           std::to_string(flat ? 1 : 0) + "\n";
}

}  // namespace qv
