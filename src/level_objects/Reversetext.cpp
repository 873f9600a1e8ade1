#include "level_objects/Reversetext.h"

#include "level_objects/Tags.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"

namespace qv {

void Reversetext::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player) return;
    if (missing_.check(Reverse, *this, "Reversetext", "Reverse")) {
        Reverse->object().set_active(true);
    }
}

}  // namespace qv
