#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qv {

// Hands a short plain-text message with the game's store link to the system's share mechanism.
// The scene set-up fills in both texts (defaults from scenes/ServiceSettings.h).
class Share : public Component {
public:
    std::string subject;
    std::string body;

    Share();
    void shareText();
};

}  // namespace qv
