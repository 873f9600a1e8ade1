/*
 * Recomputes the texture offset from total clock time each frame, so no rounding error builds up:
 * speed 0.5 at 4 seconds gives -2.
 */
#include "level_objects/rotaionimage.h"

#include "platform/app/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace qv {

void rotaionimage::start() {
    rend1 = object().get<MeshRenderer>();
}

void rotaionimage::update() {
    if (!rend1) return;
    const float t = static_cast<float>(clock().time());
    rend1->material().texture_offset = glm::vec2(-(t * scrollSpeed), 0.0f);
}

}  // namespace qv
