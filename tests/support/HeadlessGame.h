#pragma once

#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"

namespace qv::testing {

// The game as the launcher builds it headless: saved progress in memory, silent sound, physics
// and screen widgets, with every scene of the game registered. Scenes go before the services.
struct HeadlessGame {
    static AudioSettings silent() {
        AudioSettings s;
        s.silent = true;
        return s;
    }

    HeadlessGame() {
        engine.add_system(ui);
        register_game_scenes(engine);
    }
    ~HeadlessGame() { engine.scenes().unload_all(); }

    Engine engine{SettingsStore::in_memory()};
    AudioSystem audio{engine, silent()};
    PhysicsSystem physics{engine};
    UiSystem ui{engine};
};

}  // namespace qv::testing
