/*
 * Finds the nearest hit of a segment among the objects in the broadphase by solving box, sphere
 * and cylinder intersections in closed form. closest_hit passes a Candidates callback to the
 * broadphase, which calls process for the entries it picks; process filters them and gives the
 * rest to hit_shape. That moves the segment into the shape's space, runs the matching test and
 * turns the normal back to world space. Hits compare directly across shapes because t is a
 * fraction of the same segment everywhere. Objects parked by PhysicsWorld::Impl are found only
 * once flush_parked has given them a broadphase entry.
 */
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/PhysicsAccess.h"

// Rays are tested against our primitives exactly, in each shape's own space. Bullet's
// ray-versus-convex tests are iterative: the default one is off by up to a centimetre (enough
// to make resting wheels shiver) and the precise one misses large boxes far from their centre
// (a car 230 m out on a 1 km ground box fell through). The broadphase still picks candidates.

namespace qv::physics_detail {

namespace {

// A hit along a segment p + t·d, t in 0..1, with its surface normal (shape space).
struct LocalHit {
    // Starts beyond the valid 0..1, so the first real hit always compares as nearer.
    float t = 2.0f;
    btVector3 normal{0, 1, 0};
};

// A ray starting inside a shape does not hit it, as with Bullet's own tests.
bool hit_box(const btVector3& p, const btVector3& d, const btVector3& half, LocalHit& out) {
    // The segment is in the box while it is between all three pairs of faces, so enter keeps the
    // latest entry and leave the earliest exit. With half 1, p.x = -3 and d.x = 4, the x faces
    // give 0.5 and 1.0: a hit at t = 0.5 with normal -x.
    float enter = 0.0f;
    float leave = 1.0f;
    int enter_axis = -1;
    float enter_sign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces, where dividing would blow up: the segment is outside
        // them for good, or they set no limit.
        if (std::abs(d[axis]) < 1e-12f) {
            if (p[axis] < -half[axis] || p[axis] > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - p[axis]) / d[axis];
        float t1 = (half[axis] - p[axis]) / d[axis];
        float sign = -1.0f;  // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enter_axis = axis;
            enter_sign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    // A start exactly on the entry face also ends here, since its t0 of 0 is not greater than
    // enter.
    if (enter_axis < 0) return false;  // starts inside
    out.t = enter;
    out.normal = btVector3(0, 0, 0);
    out.normal[enter_axis] = enter_sign;
    return true;
}

// Smallest root of a·t² + b·t + c = 0 in 0..1 for c > 0 (starting outside).
bool first_root(float a, float b, float c, float& t) {
    if (a < 1e-12f || c <= 0.0f) return false;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return false;
    // As a is positive, the minus sign gives the nearer root. For a sphere of radius 1 with p.x =
    // -3 and d.x = 4, a = 16, b = -24 and c = 8, so t = (24 - 8) / 32 = 0.5. A segment heading
    // away gets a negative t and is refused.
    t = (-b - std::sqrt(disc)) / (2.0f * a);
    return t >= 0.0f && t <= 1.0f;
}

bool hit_sphere(const btVector3& p, const btVector3& d, float radius, LocalHit& out) {
    float t;
    if (!first_root(d.dot(d), 2.0f * p.dot(d), p.dot(p) - radius * radius, t)) return false;
    out.t = t;
    // The sphere is centred on the origin here, so the hit point itself gives the direction of the
    // normal.
    out.normal = (p + d * t).normalized();
    return true;
}

// The axis is y: the side is a circle test in x and z whose hit must lie within the height, then
// the caps replace it where they are nearer.
bool hit_cylinder(const btVector3& p, const btVector3& d, float radius, float half_height,
                  LocalHit& out) {
    const float side = p.x() * p.x() + p.z() * p.z() - radius * radius;
    if (side <= 0.0f && std::abs(p.y()) <= half_height) return false;  // starts inside
    bool found = false;
    float t;
    // A segment along y has a = 0 and a start above or below the cylinder within its radius has c
    // <= 0; first_root refuses both, which leaves them to the caps.
    if (first_root(d.x() * d.x() + d.z() * d.z(), 2.0f * (p.x() * d.x() + p.z() * d.z()), side,
                   t) &&
        std::abs(p.y() + d.y() * t) <= half_height) {
        out.t = t;
        out.normal = btVector3(p.x() + d.x() * t, 0, p.z() + d.z() * t).normalized();
        found = true;
    }
    if (std::abs(d.y()) > 1e-12f) {
        for (float cap : {half_height, -half_height}) {
            const float tc = (cap - p.y()) / d.y();
            if (tc < 0.0f || tc > 1.0f || (found && tc >= out.t)) continue;
            const float x = p.x() + d.x() * tc;
            const float z = p.z() + d.z() * tc;
            // Only the cap facing the start can be entered from outside.
            if (x * x + z * z <= radius * radius && (cap > 0.0f) == (p.y() > cap)) {
                out.t = tc;
                out.normal = btVector3(0, cap > 0.0f ? 1.0f : -1.0f, 0);
                found = true;
            }
        }
    }
    return found;
}

// World-space segment from..from+delta against a shape placed at `where`.
bool hit_shape(const btCollisionShape& shape, const btTransform& where, const btVector3& from,
               const btVector3& delta, LocalHit& out) {
    // The placement only rotates and moves, so lengths and t carry over unchanged; delta is a
    // direction and takes the rotation alone.
    const btTransform to_local = where.inverse();
    const btVector3 p = to_local(from);
    const btVector3 d = to_local.getBasis() * delta;
    LocalHit local;
    bool found = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            found = hit_box(p, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                            local);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            found = hit_sphere(p, d, static_cast<const btSphereShape&>(shape).getRadius(), local);
            break;
        case CYLINDER_SHAPE_PROXYTYPE: {
            const btVector3 half =
                static_cast<const btCylinderShape&>(shape).getHalfExtentsWithMargin();
            found = hit_cylinder(p, d, half.x(), half.y(), local);
            break;
        }
        // Children are tested in world space through their combined transform, and out holds the
        // nearest so far. The caller must therefore pass a fresh LocalHit, or an old t would hide
        // hits.
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                LocalHit child;
                if (hit_shape(*compound.getChildShape(i), where * compound.getChildTransform(i),
                              from, delta, child) &&
                    child.t < out.t) {
                    out = child;
                    found = true;
                }
            }
            return found;  // children report world normals already
        }
        default:
            break;  // we build no other shapes
    }
    if (!found) return false;
    out.t = local.t;
    out.normal = where.getBasis() * local.normal;
    return true;
}

struct Candidates final : btBroadphaseRayCallback {
    Candidates(const btVector3& start, const btVector3& end, const btCollisionObject* skip,
               int group_mask, const ObjectFilter& filter)
        : from(start), delta(end - start), ignore(skip), groups(group_mask), accept(filter) {
        // Needs a segment of non-zero length, which closest_hit checks before constructing this.
        const btVector3 dir = delta.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The inverse direction is per unit of distance, so the limit is the segment's length: a
        // delta of (0, -5, 0) gives 5.
        m_lambda_max = dir.dot(delta);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Entries that PhysicsWorld::Impl::retire has stripped of their group bits match no mask
        // and drop out here.
        if (!(proxy->m_collisionFilterGroup & groups)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignore) return true;
        if (accept && !accept(*object)) return true;
        LocalHit candidate;
        if (hit_shape(*object->getCollisionShape(), object->getWorldTransform(), from, delta,
                      candidate) &&
            candidate.t < best.t) {
            best = candidate;
            hit_object = object;
        }
        // Goes on even after a hit, because candidates need not arrive in order of distance.
        return true;
    }

    btVector3 from;
    btVector3 delta;
    const btCollisionObject* ignore;
    int groups;
    // Only a reference: the filter must outlive the ray test, as the temporary from
    // closest_solid_hit does.
    const ObjectFilter& accept;
    LocalHit best;
    const btCollisionObject* hit_object = nullptr;
};

}  // namespace

bool closest_solid_hit(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                       const btCollisionObject* ignore, SegmentHit& hit) {
    return closest_hit(world, from, to, ignore, kSolidGroups, {}, hit);
}

bool closest_hit(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 const btCollisionObject* ignore, int groups, const ObjectFilter& accept,
                 SegmentHit& hit) {
    // Segments shorter than about 1e-6 have no usable direction; like a miss, they leave hit
    // untouched.
    if ((to - from).length2() < 1e-12f) return false;
    Candidates candidates(from, to, ignore, groups, accept);
    world.getBroadphase()->rayTest(from, to, candidates);
    if (!candidates.hit_object) return false;
    hit.object = candidates.hit_object;
    hit.fraction = candidates.best.t;
    hit.point = from + candidates.delta * candidates.best.t;
    hit.normal = candidates.best.normal.normalized();
    return true;
}

}  // namespace qv::physics_detail
