#pragma once

#include "platform/scene/Component.h"

namespace qv {

class Text;

// Shows, instead of a level that cannot be played, why: a file that is missing or was refused
// (naming file, line and key). Hidden when the stored level is fine.
class LevelNotice : public Component {
public:
    Text* message = nullptr;
    void start() override;
};

}  // namespace qv
