#pragma once

#include "platform/scene/Component.h"

namespace qv {

class GameObject;
class Text;

// Says what the level wants: the level's name and its one-line goal, from its file, shown on a
// banner for the first seconds of the run and kept under the title of the pause panel. Starts
// after the level controller, which reads the level number.
class LevelBriefing : public Component {
public:
    GameObject* banner = nullptr;  // shown at the start, hidden after `seconds`
    Text* title = nullptr;
    Text* goal = nullptr;
    Text* pause_title = nullptr;  // on the pause panel
    Text* pause_goal = nullptr;
    double seconds = 4.0;  // game seconds the banner stays

    void start() override;
    void update() override;

private:
    double shown_at_ = 0.0;
};

}  // namespace qv
