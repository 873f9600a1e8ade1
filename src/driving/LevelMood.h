#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class Environment;
class GameObject;
class Light;

// Day or night for the level being played, as its file says. At night a bright moon gives the
// lot a cool light the car and its bay read in, the lot's street lamps come on and pool warm
// light under them, and the level's own lamps and the car's beams light the way (the sky, and
// the fog that takes its horizon, are the level sky's). Starts after the level controller,
// which reads the level number.
class LevelMood : public Component {
public:
    Light* sun = nullptr;
    Environment* environment = nullptr;
    std::vector<GameObject*> street_lamps;  // lit at night only

    void start() override;
};

}  // namespace qv
