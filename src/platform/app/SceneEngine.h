#pragma once

#include "platform/app/Engine.h"

namespace qv {

class Scene;

// The engine a scene runs in, or null for a scene of a SceneManager made outside any engine.
Engine* engine_of(const Scene& scene);

// That engine's system of type T, or null (no engine, or an engine without it).
template <class T>
T* system_of(const Scene& scene) {
    Engine* e = engine_of(scene);
    return e ? e->system<T>() : nullptr;
}

}  // namespace qv
