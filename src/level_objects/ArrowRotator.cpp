/*
 * Turns its object 4 degrees per update, 90 updates a circle.
 */
#include "level_objects/ArrowRotator.h"

#include "platform/scene/Transform.h"

namespace qv {

void ArrowRotator::update() {
    transform().rotate_local(glm::vec3(0.0f, kStepDegrees, 0.0f));
}

}  // namespace qv
