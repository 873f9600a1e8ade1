/*
 * Inline helpers that pose an object from its level-file placement and attach a box collider,
 * trigger or solid, returning a reference so the caller can adjust the collider further.
 */
#pragma once

#include <glm/glm.hpp>

#include "level/LevelFile.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace qv {

// Small pieces the level builder and the level objects' builders share.

inline void place(GameObject& o, const Placement& p) {
    o.transform().local_position = {p.x, p.y, p.z};
    // Yaw is the one angle a placement sets; pitch and roll become zero.
    o.transform().set_local_euler_angles({0, p.yaw, 0});
}

inline Collider& trigger_box(GameObject& o, glm::vec3 size, glm::vec3 center = {0, 0, 0}) {
    Collider& c = o.add<Collider>();
    c.is_trigger = true;
    c.size = size;
    c.center = center;
    return c;
}

inline Collider& solid_box(GameObject& o, glm::vec3 size, glm::vec3 center) {
    Collider& c = o.add<Collider>();
    c.size = size;
    c.center = center;
    return c;
}

}  // namespace qv
