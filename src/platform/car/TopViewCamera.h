#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace qv {

class GameObject;

// An overview from straight above, north (-Z) at the top of the screen whichever way the car
// faces: it frames the car and its goal, rising as they lie further apart. The frame then holds
// still (no zooming with every metre driven) until the car nears its edge; then it eases to a new
// framing. Under a roof (a deck of the car park) it looks down at the car from the south,
// below the roof, instead of standing in it; a cast from the car keeps it out of pillars and
// walls. Works with a Camera on the same object (its field of view sets how high it must be).
class TopViewCamera : public Component {
public:
    GameObject* target = nullptr;       // the car
    std::function<GameObject*()> goal;  // where the car is to go; none: the car alone
    float min_height = 16.0f;           // metres above the car's ground
    float max_height = 70.0f;           // metres: a far goal is left out of view
    float margin = 7.0f;                // metres of ground kept round the car and the goal
    float edge = 3.0f;                  // metres: the car this near the frame's edge reframes
    float ease_time = 0.8f;             // seconds a new framing takes, most of the way
    float roof_margin = 0.4f;           // metres kept below a roof over the car
    float under_roof_pitch = 40.0f;     // degrees below level the view looks under a roof

    void late_update() override;
    // Frames the car and its goal at once, from where it is now (after a teleport).
    void snap() { placed_ = false; }
    float height() const { return height_; }  // metres above the car's ground the frame holds

private:
    void place(const glm::vec3& car);
    bool placed_ = false;
    bool reframing_ = false;
    std::uint64_t last_frame_ = 0;  // switched off and on again, the view frames afresh
    glm::vec3 centre_{0.0f};  // the point on the ground the frame holds in its middle
    float height_ = 0.0f;
};

}  // namespace qv
