#pragma once

// The Bullet side of PhysicsWorld, for the vehicle backend. Not for the game.

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <functional>

#include "platform/physics/PhysicsWorld.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace qv::physics_detail {

// Collision filter groups. Bullet's own defaults lump kinematic bodies with fixed ones; ours keep
// them apart so that triggers see kinematic bodies but never test against the fixed level.
inline constexpr int kGroupDynamic = 1;
inline constexpr int kGroupFixed = 2;
inline constexpr int kGroupKinematic = 4;
inline constexpr int kGroupTrigger = 16;
inline constexpr int kSolidGroups = kGroupDynamic | kGroupFixed | kGroupKinematic;

// Told around every substep of PhysicsWorld::step, in the order the listeners were added.
class SubstepListener {
public:
    // Before the substep of `dt` seconds: set forces and drive for it.
    virtual void before_substep(float dt) = 0;
    virtual void after_substep(float dt) = 0;

protected:
    ~SubstepListener() = default;
};

struct Access {
    static btDiscreteDynamicsWorld& dynamics_world(PhysicsWorld& world);
    // Throws std::invalid_argument naming `where` if the id names no body.
    static btRigidBody& rigid_body(PhysicsWorld& world, BodyId body, const char* where);
    static void add_listener(PhysicsWorld& world, SubstepListener& listener);
    static void remove_listener(PhysicsWorld& world, SubstepListener& listener);
};

struct SegmentHit {
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    float fraction = 1.0f;
};

// Closest solid collider (never a trigger) along from..to, skipping `ignore`.
bool closest_solid_hit(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                       const btCollisionObject* ignore, SegmentHit& hit);

// The same among the objects of the filter `groups` that `accept` (if any) lets through.
using ObjectFilter = std::function<bool(const btCollisionObject&)>;
bool closest_hit(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 const btCollisionObject* ignore, int groups, const ObjectFilter& accept,
                 SegmentHit& hit);

}  // namespace qv::physics_detail
