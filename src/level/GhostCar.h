#pragma once

#include <cstdint>
#include <vector>

#include "level/RunTape.h"
#include "platform/scene/Component.h"

namespace qv {

class Gamemanager;
class GameObject;

// On a retry, the level's best run drives beside the player as a see-through car that touches
// nothing: it follows the poses the run's tape keeps, by the game time since the level's start,
// and stops where the run ended. Not in a replay, and only while the settings' ghost is on.
class GhostCar : public Component {
public:
    Gamemanager* manager = nullptr;
    GameObject* looks[7] = {};  // a see-through model of each car, hidden

    void start() override;
    void update() override;
    // The ghost's car, shown; null when there is none this run.
    GameObject* shown() const { return ghost_; }

private:
    void put(float t_ticks);

    GameObject* ghost_ = nullptr;
    std::vector<RunTape::Pose> poses_;   // the level's start first, then the tape's
    std::vector<std::int64_t> at_;       // game ticks since the start of each pose
    std::int64_t start_ticks_ = 0;
};

}  // namespace qv
