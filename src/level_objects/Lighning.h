#pragma once

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

// Street lights that come on when the car arrives: the car's entry shows `lights`; nothing hides
// them again.
class Lighning : public Component {
public:
    GameObject* lights = nullptr;

    void on_trigger_enter(GameObject& other) override;

private:
    MissingRefs missing_;
};

}  // namespace qv
