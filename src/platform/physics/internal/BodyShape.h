#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace qv::physics_detail {

// The Bullet shape of a body or trigger together with the child shapes it owns.
struct BodyShape {
    std::vector<std::unique_ptr<btCollisionShape>> children;  // of a compound root
    std::unique_ptr<btCollisionShape> root;                   // destroyed before its children
};

std::unique_ptr<btCollisionShape> make_primitive(const Shape& shape);
// One part at the origin becomes that primitive itself; anything else a compound.
BodyShape make_body_shape(const std::vector<ShapePart>& parts);

}  // namespace qv::physics_detail
