#pragma once

namespace qv {

class GameObject;
class Transform;

// Turns `arrow` toward `target`'s position (world up as up). Smooth: spherical interpolation from
// the current rotation toward the facing rotation by the fraction delta_seconds * damping, at most
// 1 (damping per second). Otherwise it faces the target at once. An arrow standing exactly on the
// target has no direction to face and keeps its rotation.
void turn_toward(Transform& arrow, const GameObject& target, bool smooth, float damping,
                 double delta_seconds);

}  // namespace qv
