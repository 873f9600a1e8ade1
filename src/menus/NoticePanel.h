#pragma once

#include "platform/scene/Component.h"

namespace qv {

class Text;

// Shows the engine's one-time notice about the save (a broken save moved aside, a save that
// cannot be written right now, a save another game holds) on its panel until the player closes
// it; hidden when there is none.
class NoticePanel : public Component {
public:
    Text* title = nullptr;
    Text* message = nullptr;

    NoticePanel();
    void start() override;
    void Close();
};

}  // namespace qv
