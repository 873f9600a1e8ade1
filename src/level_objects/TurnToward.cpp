/*
 * Finds the rotation that faces the target, then sets it outright or blends toward it by frame
 * time.
 */
#include "level_objects/TurnToward.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qv {

void turn_toward(Transform& arrow, const GameObject& target, bool smooth, float damping,
                 double delta_seconds) {
    const glm::vec3 direction = target.transform().position() - arrow.position();
    // This is a squared length, so the limit is a distance of 1e-6.
    if (glm::dot(direction, direction) < 1e-12f) return;
    const glm::quat facing = look_rotation(direction, glm::vec3(0.0f, 1.0f, 0.0f));
    if (!smooth) {
        arrow.set_rotation(facing);
        return;
    }
    // Damping 6 with a 0.02 s frame turns 0.12 of the remaining angle; a 0.5 s frame would give 3,
    // and the cap at 1 prevents overshooting.
    const float fraction = std::clamp(static_cast<float>(delta_seconds) * damping, 0.0f, 1.0f);
    arrow.set_rotation(glm::slerp(arrow.rotation(), facing, fraction));
}

}  // namespace qv
