/*
 * Measures the shown widgets in one pass and places them in a second, skipping null and hidden
 * ones in both.
 */
#include "platform/ui/ButtonRow.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UiElement.h"

namespace qv {

void ButtonRow::arrange() {
    float width = 0.0f;
    int shown = 0;
    for (const UiElement* e : items) {
        if (!e || !e->object().active_self()) continue;
        width += e->rect.size.x;
        ++shown;
    }
    if (shown == 0) return;
    // Two 100-wide items, gap 30, align 0.5, at 0: left is -115.
    float left = at - (width + gap * float(shown - 1)) * align;
    for (UiElement* e : items) {
        if (!e || !e->object().active_self()) continue;
        e->rect.offset.x = left + e->rect.pivot.x * e->rect.size.x;
        left += e->rect.size.x + gap;
    }
}

}  // namespace qv
