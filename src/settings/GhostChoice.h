#pragma once

#include "platform/scene/Component.h"

namespace qv {

class Button;
class Engine;

// The settings panel's ghost button ("Ghost: On"): whether a level's best run drives beside the
// player as a see-through car. On by default, except where the graphics choice is Low (the
// frame has no room for a second car there); the button's choice is kept in the save.
class GhostChoice : public Component {
public:
    Button* button = nullptr;  // its label shows the choice

    GhostChoice();
    void start() override;
    void ToggleGhost();

    static bool ghost_on(Engine& engine);

private:
    void show();
};

}  // namespace qv
