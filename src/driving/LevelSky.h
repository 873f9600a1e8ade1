#pragma once

#include "platform/scene/Component.h"
#include "driving/CityLooks.h"

namespace qv {

class Camera;
class Environment;
class Light;

// The sky and the city's light for the level being played: each family of levels keeps a look
// of its own (a clear day on the open lot, a warm afternoon at the car park, a cool cloudy
// morning for the expert levels) and a night level gets the dusk sky, dimmed streets, lit
// windows and lamps, and drives with its lamps on. The fog takes the sky's horizon, so the far
// city fades into it. The city's finer details show at the High graphics quality only. Starts
// after the level's mood, whose night it follows.
class LevelSky : public Component {
public:
    static constexpr float kNightFogStart = 35.0f;  // metres
    static constexpr float kNightFogEnd = 240.0f;   // metres
    Skies skies;
    CityLooks city;
    Light* sun = nullptr;
    Environment* environment = nullptr;
    Camera* camera = nullptr;
    glm::vec3 to_sun{0.0f, 1.0f, 0.0f};

    void start() override;
};

}  // namespace qv
