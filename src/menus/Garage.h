#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace qv {

// The car-purchase screen.
class Garage : public Component {
public:
    static inline std::int32_t carselection = 0;  // car shown: 0 = the free one, 1..5 for sale
};

}  // namespace qv
