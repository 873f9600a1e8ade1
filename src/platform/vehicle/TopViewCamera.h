#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace qv {

class GameObject;

// An overview from straight above, north (-Z) at the top of the screen whichever way the car
// faces: it keeps the car and its goal in view, rising as they lie further apart. Works with a
// Camera on the same object (its vertical field of view sets how high it must be).
class TopViewCamera : public Component {
public:
    GameObject* target = nullptr;       // the car
    std::function<GameObject*()> goal;  // where the car is to go; none: the car alone
    float min_height = 16.0f;           // metres above the car's ground
    float max_height = 70.0f;           // metres: a far goal is left out of view
    float margin = 7.0f;                // metres of ground kept round the car and the goal

    void late_update() override;
};

}  // namespace qv
