#include "sandbox/SandboxTextureScroll.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"

namespace qv {

void SandboxTextureScroll::start() {
    renderer_ = object().get<MeshRenderer>();
}

void SandboxTextureScroll::update() {
    if (!renderer_) return;
    SceneMaterial& m = renderer_->material();
    // Kept within 0..1: the texture repeats, and a growing offset would lose float precision.
    m.texture_offset =
        glm::fract(m.texture_offset + speed * static_cast<float>(clock().delta_time()));
}

}  // namespace qv
