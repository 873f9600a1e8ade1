#pragma once

#include "platform/scene/Component.h"

namespace qv {

class Environment;
class Camera;
class Light;

// Day or night for the level being played, as its file says: at night the sun is a faint moon,
// the sky and fog go dark, and the level's own lamps light the way. Starts after the level
// controller, which reads the level number.
class LevelMood : public Component {
public:
    Light* sun = nullptr;
    Environment* environment = nullptr;
    Camera* camera = nullptr;  // its sky

    void start() override;
};

}  // namespace qv
