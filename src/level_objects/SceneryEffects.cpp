/*
 * Holds four independent scene effects: a scrolling texture, a material chosen by level, a light
 * and a sound. The scroll runs every frame, the material is set once at start, and the light and
 * sound react to whatever enters, without a tag test.
 */
#include "level_objects/SceneryEffects.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "state/SaveKeys.h"

namespace qv {

void rotaionimage::start() { rend1 = object().get<MeshRenderer>(); }

void rotaionimage::update() {
    if (!rend1) return;
    const float t = static_cast<float>(clock().time());
    // Computed from total game time instead of summed per frame, so the frame rate adds no drift:
    // speed 0.5 after 3 s gives -1.5.
    rend1->material().texture_offset = glm::vec2(-(t * scrollSpeed), 0.0f);
}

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
    if (!chosen || !r) return;
    mats = r->materials;
    // An empty list gets a slot first, since index 0 would not exist.
    if (mats.empty()) mats.emplace_back();
    mats[0] = *chosen;
    r->materials = mats;
}

void ParkLight::on_trigger_enter(GameObject&) {
    if (ParkingLight) ParkingLight->set_enabled(true);
}

void Sensor::on_trigger_enter(GameObject&) {
    if (auto* s = object().get<AudioSource>()) s->play();
}

void Sensor::on_trigger_exit(GameObject&) {
    if (auto* s = object().get<AudioSource>()) s->stop();
}

}  // namespace qv
