#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace qv {

class Text;

// Shows on each level button the most stars a win of that level has earned, when the
// level-selection screen starts. Read-only; a level never won shows none.
class LevelStars : public Component {
public:
    std::vector<Text*> stars;  // entry i: the stars line of level i+1's button

    void start() override;
};

}  // namespace qv
