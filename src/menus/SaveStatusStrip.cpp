#include "menus/SaveStatusStrip.h"

#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace qv {

void SaveStatusStrip::start() {
    show();
}

void SaveStatusStrip::update() {
    show();
}

void SaveStatusStrip::show() {
    const SettingsStore& s = store();
    const std::size_t waiting = s.pending_count();
    std::string line;
    if (s.shut_out()) {
        line = "Not saving: " + s.reason();
    } else if (waiting > 0 && !s.problem().empty()) {
        // Changes wait without a problem only for a moment (a slider's held value, a browser's
        // copy under way): nothing to tell then.
        line = "Not saved yet, " + std::to_string(waiting) +
               (waiting == 1 ? " change waiting" : " changes waiting") +
               (s.reason().empty() ? "" : " (" + s.reason() + ")");
    } else if (!s.problem().empty()) {
        line = "Progress cannot be saved right now: " + s.reason();
    }
    if (message && message->text != line) message->text = line;
    if (strip) strip->set_active(!line.empty());
}

}  // namespace qv
