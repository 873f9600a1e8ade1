#include "driving/LevelAmbience.h"

#include "level/Gamemanager.h"
#include "level/LevelCatalogue.h"
#include "platform/audio/AudioSource.h"

namespace qv {

void LevelAmbience::start() {
    const LevelData* level = LevelCatalogue::instance().level(Gamemanager::getLevel);
    if (!sound || !level) return;  // no level to play: the notice says why, in silence
    sound->set_clip(level->night ? night : day);
    sound->set_loop(true);
    sound->play();
}

}  // namespace qv
