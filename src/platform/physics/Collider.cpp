/*
 * Hands a collider to the physics system on awake and takes it back on destroy, and lets a
 * Rigidbody switch the body of the collider on its own object. The system is looked up at every
 * call; without one, these calls do nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/app/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"

namespace qv {

void Collider::awake() {
    if (PhysicsSystem* p = engine().system<PhysicsSystem>()) p->add(*this);
}

void Collider::on_destroy() {
    if (PhysicsSystem* p = engine().system<PhysicsSystem>()) p->remove(*this);
}

// Shape wants halves: a full height of 1 becomes 0.5.
Shape Collider::shape() const {
    if (kind == Kind::Cylinder) return Shape::cylinder(radius, height * 0.5f);
    return Shape::box(size * 0.5f);
}

void Rigidbody::set_kinematic(bool kinematic) {
    PhysicsSystem* p = engine().system<PhysicsSystem>();
    const Collider* c = object().get<Collider>();
    if (p && c && p->body_of(*c).valid()) p->world().set_kinematic(p->body_of(*c), kinematic);
}

bool Rigidbody::is_kinematic() const {
    PhysicsSystem* p = engine().system<PhysicsSystem>();
    const Collider* c = object().get<Collider>();
    return p && c && p->body_of(*c).valid() && p->world().is_kinematic(p->body_of(*c));
}

}  // namespace qv
