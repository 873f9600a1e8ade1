#pragma once

#include "platform/scene/Component.h"

namespace qv {

class Text;

// Shows the engine's one-time notice (a save that could not be read and was moved aside) on its
// panel until the player closes it; hidden when there is none.
class NoticePanel : public Component {
public:
    Text* message = nullptr;

    NoticePanel();
    void start() override;
    void Close();
};

}  // namespace qv
