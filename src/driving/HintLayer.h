#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class GameObject;

// Keeps the level's hints and its briefing banner (or another layer of the HUD) off the screen
// while an end-of-level panel shows, so no hint ever covers the panel's words or buttons.
class HintLayer : public Component {
public:
    GameObject* layer = nullptr;         // the hints' parent
    std::vector<GameObject*> panels;     // any of these shown hides the layer

    void late_update() override;
};

}  // namespace qv
