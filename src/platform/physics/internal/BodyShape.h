#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneMemory.h"

namespace qv::physics_detail {

// The Bullet shape of a body or trigger together with the child shapes it owns.
struct BodyShape {
    std::vector<Owned<btCollisionShape>> children;  // of a compound root
    Owned<btCollisionShape> root;                   // destroyed before its children
};

// Both in the world's memory (see PhysicsWorld::Impl::memory).
Owned<btCollisionShape> make_primitive(const Shape& shape, SceneMemory& memory);
// One part at the origin becomes that primitive itself; anything else a compound.
BodyShape make_body_shape(const std::vector<ShapePart>& parts, SceneMemory& memory);

}  // namespace qv::physics_detail
