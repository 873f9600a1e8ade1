#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace qv {

// The main menu's controller.
class PlayGame : public Component {
public:
    static inline std::int32_t levelmode = 0;  // difficulty: 0 beginner, 1 advanced, 2 expert
};

}  // namespace qv
