#pragma once

#include "platform/scene/Component.h"

namespace qv {

// Scene dressing: shows its object at the start only while the stored level is within
// first..last (the guidance arrow of the first levels).
class ShowForLevels : public Component {
public:
    int first = 1;
    int last = 25;
    void start() override;
};

}  // namespace qv
