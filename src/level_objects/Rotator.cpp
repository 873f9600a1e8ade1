/*
 * Adds a fixed local Z turn each frame; 900 frames make a full circle.
 */
#include "level_objects/Rotator.h"

#include "platform/scene/Transform.h"

namespace qv {

void Rotator::update() {
    transform().rotate_local(glm::vec3(0.0f, 0.0f, kStepDegrees));
}

}  // namespace qv
