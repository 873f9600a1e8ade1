#pragma once

#include "platform/scene/Component.h"

namespace qv {

class MeshRenderer;

// Scrolls the main texture of its own renderer's material along X at `scrollSpeed` texture
// widths per second of game time.
class rotaionimage : public Component {
public:
    float scrollSpeed = 1.0f;
    MeshRenderer* rend1 = nullptr;  // taken from its own object on start

    void start() override;
    void update() override;
};

}  // namespace qv
