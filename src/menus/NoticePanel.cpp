/*
 * Takes the engine's notice at start, titles it from the store's state, and deactivates its own
 * object when the text is empty or the player closes it.
 */
#include "menus/NoticePanel.h"

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace qv {

NoticePanel::NoticePanel() {
    bind("Close", &NoticePanel::Close);
}

void NoticePanel::start() {
    const std::string notice = engine().take_notice();
    if (message) message->text = notice;
    if (title) {
        const SettingsStore& s = store();
        // Being shut out is tested first, so it decides the title even if problem() also has text.
        title->text = s.shut_out()           ? "Your saved progress is in use"
                      : !s.problem().empty() ? "Your progress cannot be saved right now"
                                             : "Your saved progress could not be read";
    }
    object().set_active(!notice.empty());
}

void NoticePanel::Close() {
    object().set_active(false);
}

}  // namespace qv
