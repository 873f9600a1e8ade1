/*
 * Picks a material by the stored level and puts it on the renderer of the same object, once at
 * start.
 */
#include "level_objects/PlaneMaterialChanger.h"

#include "platform/app/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "state/SaveKeys.h"

namespace qv {

void PlaneMaterialChanger::start() {
    const std::int32_t level = store().get_int(keys::Level);
    const SceneMaterial* chosen = nullptr;
    if (level >= 1 && level <= 10) {
        chosen = &WhiteBlackBoxText;
    } else if (level >= 11 && level <= 20) {
        chosen = &BlackStoneTex;
    } else if (level >= 21 && level <= 26) {
        chosen = &EoodLightBYTex;
    }
    MeshRenderer* r = object().get<MeshRenderer>();
    // A level outside 1 to 26, such as 0 or 27, leaves the renderer as it was.
    if (!chosen || !r) return;
    // Edits a copy and assigns it back, so later slots keep their materials.
    mats = r->materials;
    if (mats.empty()) mats.emplace_back();
    mats[0] = *chosen;
    r->materials = mats;
}

}  // namespace qv
