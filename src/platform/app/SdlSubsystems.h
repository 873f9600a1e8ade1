#pragma once

#include <SDL.h>

#include <mutex>

namespace qv {

// SDL's subsystems keep their counts and state in globals that SDL_InitSubSystem and
// SDL_QuitSubSystem change unguarded, and the sound device opens on a worker while the game
// thread may be starting the gamepads: every start and stop of one goes through here, one at a
// time, whichever thread asks. For the backends only (the game never sees SDL).
inline std::mutex& sdl_subsystem_mutex() {
    static std::mutex m;
    return m;
}

inline bool start_sdl_subsystem(Uint32 flags) {
    std::lock_guard<std::mutex> hold(sdl_subsystem_mutex());
    return SDL_InitSubSystem(flags) == 0;
}

inline void stop_sdl_subsystem(Uint32 flags) {
    std::lock_guard<std::mutex> hold(sdl_subsystem_mutex());
    SDL_QuitSubSystem(flags);
}

}  // namespace qv
