/*
 * Polls the image every update and toggles the caption only on a change; a null image hides it, a
 * null caption does nothing.
 */
#include "platform/ui/FillCaption.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"

namespace qv {

void FillCaption::update() {
    if (!caption) return;
    const bool filling = image && image->active_and_enabled() && image->fill_amount > 0.0f &&
                         image->fill_amount < 1.0f;
    if (caption->active_self() != filling) caption->set_active(filling);
}

}  // namespace qv
