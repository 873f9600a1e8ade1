/*
 * Keeps the engine's current quality, the number in the save and the button's label in step. At
 * start the stored number is read, put into the engine and shown. A press steps on from the
 * engine's current value, not from the save, then stores and shows the result.
 */
#include "settings/GraphicsChoice.h"

#include "platform/app/Engine.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {

GraphicsChoice::GraphicsChoice() {
    bind("NextQuality", &GraphicsChoice::NextQuality);
}

GraphicsQuality GraphicsChoice::apply_stored(Engine& engine) {
    const int stored = engine.store().get_int(keys::GraphicsQuality);
    // Comparing instead of casting means a stored 7 cannot reach the engine as a quality that does
    // not exist.
    const GraphicsQuality q =
        stored == int(GraphicsQuality::High)  ? GraphicsQuality::High
        : stored == int(GraphicsQuality::Low) ? GraphicsQuality::Low
                                              : GraphicsQuality::Auto;
    engine.app().graphics_quality = q;
    return q;
}

void GraphicsChoice::start() {
    show(apply_stored(engine()));
}

void GraphicsChoice::NextQuality() {
    const GraphicsQuality next = engine().app().graphics_quality == GraphicsQuality::Auto
                                     ? GraphicsQuality::High
                                 : engine().app().graphics_quality == GraphicsQuality::High
                                     ? GraphicsQuality::Low
                                     : GraphicsQuality::Auto;
    engine().app().graphics_quality = next;
    engine().store().set_int(keys::GraphicsQuality, int(next));
    show(next);
}

void GraphicsChoice::show(GraphicsQuality q) {
    // The button may be null; the choice has still taken effect by then.
    if (button) button->label = std::string("Graphics: ") + quality_name(q);
}

}  // namespace qv
