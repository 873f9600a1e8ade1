#pragma once

#include "platform/scene/Component.h"

namespace qv {

class Light;

// Switches its light on when anything enters its volume.
class ParkLight : public Component {
public:
    Light* ParkingLight = nullptr;
    void on_trigger_enter(GameObject& other) override;
};

}  // namespace qv
