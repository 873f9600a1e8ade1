#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace qv {

// The driving scene's level controller. Its class-wide fields form the request board that the
// level's trigger components raise and the controller polls once per frame.
class Gamemanager : public Component {
public:
    static inline std::int32_t LevelComplete = 0;  // 1 = a win waits for the controller
    static inline std::int32_t Levelfail = 0;      // 1 = a hit was counted since the last failure
    static inline std::int32_t counter = 0;        // hits in this level run
    static inline bool hitTextChange = false;      // the hit text must be refreshed
    static inline std::int32_t carcamerchangerequest = 0;  // 1 = bring the chase camera closer
    static inline std::int32_t getLevel = 0;       // the level being played (from "Level")
    static inline bool nextStatus = false;         // left the level with Next level
};

}  // namespace qv
