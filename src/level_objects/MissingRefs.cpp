/*
 * Turns an empty reference into a log line, written once per distinct text for each MissingRefs
 * object, and lets the caller carry on.
 */
#include "level_objects/MissingRefs.h"

#include <algorithm>

#include "platform/app/SceneEngine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace qv {

bool MissingRefs::check(const void* ref, const Component& owner, std::string_view component,
                        std::string_view field) {
    if (ref != nullptr) return true;
    report(owner, component, std::string(field) + " is not set");
    return false;
}

void MissingRefs::report(const Component& owner, std::string_view component,
                         std::string_view what) {
    std::string line = std::string(component) + " on '" + owner.object().name() + "': ";
    line += what;
    // The whole line is compared, so two missing fields of one owner each get logged, while a
    // repeat stops here.
    if (std::find(reported_.begin(), reported_.end(), line) != reported_.end()) return;
    reported_.push_back(line);
    const Scene& scene = owner.object().scene();
    // With no engine for the scene, the line goes to the scene manager's log.
    Engine* engine = engine_of(scene);
    (engine ? engine->log() : scene.manager().log()).write(line);
}

}  // namespace qv
