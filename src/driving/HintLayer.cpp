/*
 * Hides the layer while a listed panel is active, touching it only when that changes.
 */
#include "driving/HintLayer.h"

#include "platform/scene/GameObject.h"

namespace qv {

void HintLayer::late_update() {
    if (!layer) return;
    bool covered = false;
    for (GameObject* p : panels) covered = covered || (p && p->active_self());
    if (layer->active_self() == covered) layer->set_active(!covered);
}

}  // namespace qv
