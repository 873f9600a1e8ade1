#pragma once

#include "level_objects/MissingRefs.h"
#include "platform/scene/Component.h"

namespace qv {

class Text;

// A hint zone: the car's entry shows the object of the hint text `Reverse`. Nothing here hides it.
class Reversetext : public Component {
public:
    Text* Reverse = nullptr;

    void on_trigger_enter(GameObject& other) override;

private:
    MissingRefs missing_;
};

}  // namespace qv
