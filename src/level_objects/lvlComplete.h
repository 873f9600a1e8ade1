#pragma once

#include "platform/scene/Component.h"

namespace qv {

// A goal volume: the car entering it requests the win at once, without any parking check.
class lvlComplete : public Component {
public:
    void on_trigger_enter(GameObject& other) override;
};

}  // namespace qv
