/*
 * Shows or hides its own object once, by the stored level; both bounds count.
 */
#include "driving/ShowForLevels.h"

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "state/SaveKeys.h"

namespace qv {

void ShowForLevels::start() {
    const int level = store().get_int(keys::Level);
    object().set_active(level >= first && level <= last);
}

}  // namespace qv
