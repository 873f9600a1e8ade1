#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace qv {

class MeshRenderer;

// Slides the texture of its object's mesh material over game time (a conveyor belt, a moving
// sign). It stands still while the game is paused, like everything else that runs on game time.
class SandboxTextureScroll : public Component {
public:
    glm::vec2 speed{0.5f, 0.0f};  // texture widths per game second, along u and v

    void start() override;
    void update() override;

private:
    MeshRenderer* renderer_ = nullptr;
};

}  // namespace qv
