#include "menus/ReadyCover.h"

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"

namespace qv {

void ReadyCover::update() {
    // The figure read in the first update was made behind the previous scene's screen.
    if (++frames_ < 2) return;
    if (engine().app().shaders_ready >= 1.0f) object().set_active(false);
}

}  // namespace qv
