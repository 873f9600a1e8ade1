#pragma once

#include "platform/scene/Component.h"

namespace qv {

// A volume where the chase camera should come closer: the car's entry raises the level
// controller's camera request (Gamemanager::carcamerchangerequest = 1).
class CameraChangeCheck : public Component {
public:
    void on_trigger_enter(GameObject& other) override;
};

}  // namespace qv
