/*
 * Turns shape descriptions into Bullet collision shapes allocated from a SceneMemory, using a bare
 * primitive for one centred part and a compound for anything else.
 */
#include "platform/physics/internal/BodyShape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/internal/BulletConvert.h"

namespace qv::physics_detail {

// Bullet's cylinder stands along Y and takes half extents: radius 0.5 and half height 1 give (0.5,
// 1, 0.5). Spheres leave the switch so that every path returns a shape.
Owned<btCollisionShape> make_primitive(const Shape& shape, SceneMemory& memory) {
    // Box and cylinder shrink their collision margin on small shapes themselves.
    switch (shape.kind) {
        case ShapeKind::box:
            return make_owned<btCollisionShape, btBoxShape>(memory, to_bt(shape.half_extents));
        case ShapeKind::cylinder:
            return make_owned<btCollisionShape, btCylinderShape>(
                memory, btVector3(shape.radius, shape.half_height, shape.radius));
        case ShapeKind::sphere:
            break;
    }
    return make_owned<btCollisionShape, btSphereShape>(memory, shape.radius);
}

BodyShape make_body_shape(const std::vector<ShapePart>& parts, SceneMemory& memory) {
    BodyShape out;
    // A bare primitive cannot carry an offset, so this shortcut needs an exact zero position and
    // identity rotation.
    const bool plain = parts.size() == 1 && parts[0].position == glm::vec3(0.0f) &&
                       glm::normalize(parts[0].rotation) == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (plain) {
        out.root = make_primitive(parts[0].shape, memory);
        return out;
    }
    auto compound = make_owned<btCompoundShape>(memory, true, static_cast<int>(parts.size()));
    for (const ShapePart& part : parts) {
        out.children.push_back(make_primitive(part.shape, memory));
        // The compound stores only raw pointers to its children, so out.children must be kept for
        // as long as the root is in use.
        compound->addChildShape(to_bt(part.position, glm::normalize(part.rotation)),
                                out.children.back().get());
    }
    out.root = std::move(compound);
    return out;
}

}  // namespace qv::physics_detail
