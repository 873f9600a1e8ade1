#pragma once

#include <cstddef>
#include <vector>

#include "level/LevelFile.h"
#include "platform/scene/Component.h"

namespace qv {

class CarController;

// Drives the player's car along a level's solution route through the real car physics: it aims
// at each waypoint in turn (forward or in reverse), keeps a parking pace, and brakes at the end.
// QA and the tests win levels with it.
class Autopilot : public Component {
public:
    std::vector<RoutePoint> route;
    float cruise_kmh = 14.0f;   // between waypoints
    float arrive_kmh = 5.0f;    // on the last stretch
    float reverse_kmh = 6.0f;
    float reach = 1.2f;         // metres: a waypoint counts as reached this close
    float final_reach = 0.35f;  // metres, for the last one

    void update() override;
    void on_destroy() override;
    bool finished() const { return next_ >= route.size(); }
    std::size_t next_waypoint() const { return next_; }

private:
    std::size_t next_ = 0;
};

}  // namespace qv
