#include "driving/LevelMood.h"

#include "level/Gamemanager.h"
#include "level/LevelCatalogue.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"

namespace qv {

void LevelMood::start() {
    const LevelData* level = LevelCatalogue::instance().level(Gamemanager::getLevel);
    if (!level || !level->night) return;
    if (sun) {
        sun->colour = {0.45f, 0.55f, 0.85f};
        sun->intensity = 0.2f;
    }
    if (environment) {
        environment->ambient = {0.1f, 0.11f, 0.17f};
        environment->fog_colour = {0.02f, 0.03f, 0.06f};
    }
    if (camera) camera->clear_colour = glm::vec4(0.02f, 0.03f, 0.07f, 1.0f);
}

}  // namespace qv
