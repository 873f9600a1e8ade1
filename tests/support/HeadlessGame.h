#pragma once

#include "launch/AssembledEngine.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"

namespace qv::testing {

// The game as the launcher builds it headless: saved progress in memory, silent sound, physics
// and screen widgets, with every scene of the game registered. Scenes go before the services.
struct HeadlessGame {
    static EngineParts silent() {
        EngineParts p;
        p.audio.silent = true;
        return p;
    }

    HeadlessGame() { register_game_scenes(engine); }

    AssembledEngine parts{silent()};
    Engine& engine = parts.engine();
    AudioSystem& audio = parts.audio();
    PhysicsSystem& physics = parts.physics();
    UiSystem& ui = parts.ui();
};

}  // namespace qv::testing
