/*
 * Swaps two groups of scene objects when the car enters, by running two index ranges through one
 * helper that tolerates short lists and empty entries.
 */
#include "level_objects/FinishLine.h"

#include <string>

#include "level_objects/Tags.h"
#include "platform/scene/GameObject.h"

namespace qv {

void FinishLine::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player) return;
    for (int i = 0; i < kHidden; ++i) set_entry(i, false);
    for (int i = kHidden; i < kHidden + kShown; ++i) set_entry(i, true);
}

void FinishLine::set_entry(int index, bool active) {
    const std::string field = "finishline[" + std::to_string(index) + "]";
    // An index past the end becomes null, so a list of 6 reports entries 6 and 7 but still shows 4
    // and 5.
    GameObject* entry = index < static_cast<int>(finishline.size())
                            ? finishline[static_cast<std::size_t>(index)]
                            : nullptr;
    if (missing_.check(entry, *this, "FinishLine", field)) entry->set_active(active);
}

}  // namespace qv
