#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qv {

class Text;

// Shows a stored integer in a text field when its object first shows: the cash on the
// level-selection screen, the chosen level on its loading screen. Read-only.
class LevelSelectionReadout : public Component {
public:
    Text* text = nullptr;
    std::string key;     // the stored integer to show
    std::string prefix;  // written before the number

    void start() override;
};

}  // namespace qv
