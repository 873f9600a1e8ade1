#include "platform/app/SceneEngine.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace qv {

Engine* engine_of(const Scene& scene) {
    if (Engine* e = scene.manager().engine()) return e;
    return Engine::has_current() ? &Engine::current() : nullptr;
}

}  // namespace qv
