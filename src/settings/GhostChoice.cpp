/*
 * Resolves the saved ghost choice to on or off, falling back on the graphics quality, and keeps
 * the button's label in step.
 */
#include "settings/GhostChoice.h"

#include "platform/app/Engine.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {

namespace {
constexpr int kOn = 1, kOff = 2;
}

GhostChoice::GhostChoice() {
    bind("ToggleGhost", &GhostChoice::ToggleGhost);
}

bool GhostChoice::ghost_on(Engine& engine) {
    const int stored = engine.store().get_int(keys::Ghost);
    if (stored == kOn || stored == kOff) return stored == kOn;
    return engine.app().graphics_quality != GraphicsQuality::Low;
}

void GhostChoice::start() {
    show();
}

void GhostChoice::ToggleGhost() {
    // Flips the effective state: with nothing stored at High quality, ghost_on gives true, so the
    // first press stores 2.
    engine().store().set_int(keys::Ghost, ghost_on(engine()) ? kOff : kOn);
    show();
}

void GhostChoice::show() {
    if (button) button->label = ghost_on(engine()) ? "Ghost: On" : "Ghost: Off";
}

}  // namespace qv
