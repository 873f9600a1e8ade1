/*
 * Looks up a scene's engine through the manager holding the scene.
 */
#include "platform/app/SceneEngine.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace qv {

// Null when the manager was never given an engine, so callers check before use.
Engine* engine_of(const Scene& scene) {
    return scene.manager().engine();
}

}  // namespace qv
