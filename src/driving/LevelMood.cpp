#include "driving/LevelMood.h"

#include "level/Gamemanager.h"
#include "level/LevelCatalogue.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"

namespace qv {

void LevelMood::start() {
    const LevelData* level = LevelCatalogue::instance().level(Gamemanager::getLevel);
    const bool night = level && level->night;
    for (GameObject* lamp : street_lamps) lamp->set_active(night);
    if (!night) return;
    // Moonlight bright enough to drive by, blue so that it reads as night beside the lamps'
    // warm pools; the ambient is the night sky's own glow.
    if (sun) {
        sun->colour = {0.55f, 0.66f, 1.0f};
        sun->intensity = 0.6f;
    }
    if (environment) environment->ambient = {0.31f, 0.35f, 0.5f};
}

}  // namespace qv
