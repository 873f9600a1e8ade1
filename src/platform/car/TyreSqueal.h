#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace qv {

class AudioSource;

// The tyres squealing when the car on its object corners hard. The pull sideways (speed times
// the rate of turning) is what the tyres feel: past `quiet_below` the looping `sound` fades in,
// louder and a little higher the harder the turn, and it stops once the car eases off, stops
// or the game pauses. Parking speeds never squeal.
class TyreSqueal : public Component {
public:
    AudioSource* sound = nullptr;  // looping squeal, on the effects bus
    float quiet_below = 5.5f;      // m/s² of sideways pull the tyres hold without a sound
    float full_at = 11.0f;         // m/s² where the squeal is at its loudest
    float loudest = 0.45f;         // 0..1, the source's volume at full squeal

    // How hard the tyres squeal now, 0..1 (0 = silent).
    float level() const { return level_; }
    // The latest sideways pull, m/s².
    float pull() const { return pull_; }

    void update() override;

private:
    glm::vec3 last_forward_{0.0f};
    bool has_last_ = false;
    float level_ = 0.0f;
    float pull_ = 0.0f;
};

}  // namespace qv
