#include "level_objects/Barrier.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace qv {

void Barrier::on_trigger_enter(GameObject& /*other*/) {
    if (barrier1 != nullptr) {
        scenes().destroy(*barrier1);
        // The object is freed at the end of the frame; forget it so a later entry cannot touch it.
        barrier1 = nullptr;
        removed_ = true;
    } else if (!removed_) {
        missing_.check(barrier1, *this, "Barrier", "barrier1");
    }
    if (missing_.check(barrier2, *this, "Barrier", "barrier2")) barrier2->set_active(true);
}

}  // namespace qv
