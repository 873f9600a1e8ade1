#pragma once

#include "platform/scene/Component.h"

namespace qv {

// Plays its own sound while something is in its volume: from the start on each entry, stopped on
// any exit.
class Sensor : public Component {
public:
    void on_trigger_enter(GameObject& other) override;
    void on_trigger_exit(GameObject& other) override;
};

}  // namespace qv
