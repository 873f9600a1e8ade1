#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace qv {

// The level-selection screen.
class LevelSelection : public Component {
public:
    static inline std::int32_t restart = 0;         // 1 = replay the stored level at once
    static inline bool levelSelectionBack = false;  // came back from here to the main menu
};

}  // namespace qv
