#include "menus/NoticePanel.h"

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"

namespace qv {

NoticePanel::NoticePanel() {
    bind("Close", &NoticePanel::Close);
}

void NoticePanel::start() {
    const std::string notice = engine().take_notice();
    if (message) message->text = notice;
    object().set_active(!notice.empty());
}

void NoticePanel::Close() {
    object().set_active(false);
}

}  // namespace qv
