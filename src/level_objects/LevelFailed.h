#pragma once

#include "platform/scene/Component.h"

namespace qv {

// A hit volume: every entry of the car counts one hit on the level controller's request board.
// No cool-down; two volumes entered in one physics step count two hits.
class LevelFailed : public Component {
public:
    void on_trigger_enter(GameObject& other) override;
};

}  // namespace qv
