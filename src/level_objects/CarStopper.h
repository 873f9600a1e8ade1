#pragma once

#include "platform/scene/Component.h"

namespace qv {

// A stop point that holds the car for good: its physics body is made kinematic.
class CarStopper : public Component {
public:
    void on_trigger_enter(GameObject& other) override;
};

}  // namespace qv
