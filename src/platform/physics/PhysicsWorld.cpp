/*
 * Keeps rigid bodies and trigger volumes in two slot arrays on top of a Bullet dynamics world and
 * advances them in substeps. An id pairs a slot index with a generation, so a reused slot rejects
 * the ids of its former occupant. Each Bullet object carries its slot index and a tag as user
 * indices, which lead from a ray hit back to the slot. Parked changes are flushed before a step, a
 * ray cast or direct access to the Bullet world. A step then clears the old events, runs its
 * substeps and collects overlaps after each one.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/app/JoinProblems.h"
#include "platform/physics/internal/WorldImpl.h"

namespace qv {

// Gathers every problem instead of stopping at the first, so one exception can list them all. An
// empty result means the settings are usable; max_substeps = 65 gives "max_substeps = 65 is
// outside 1..64".
std::vector<std::string> check(const PhysicsWorldSettings& s) {
    std::vector<std::string> out;
    if (!finite(s.gravity)) out.push_back("gravity is not finite");
    if (s.max_substeps < 1 || s.max_substeps > 64) {
        out.push_back("max_substeps = " + std::to_string(s.max_substeps) + " is outside 1..64");
    }
    if (s.solver_iterations < 1 || s.solver_iterations > 100) {
        out.push_back("solver_iterations = " + std::to_string(s.solver_iterations) +
                      " is outside 1..100");
    }
    return out;
}

PhysicsWorld::PhysicsWorld() : PhysicsWorld(PhysicsWorldSettings{}) {}

// Settings are checked before Impl is built from them, so a bad value throws before any Bullet
// object exists.
PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings) {
    const auto problems = check(settings);
    if (!problems.empty()) fail("PhysicsWorld", join_problems(problems));
    impl_ = std::make_unique<Impl>(settings);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

// Settings that check() rejects throw before a slot is taken. The rest fills the slot, builds the
// Bullet body from it, and only then adds the body to the world.
BodyId PhysicsWorld::add_body(const BodySettings& settings) {
    const auto problems = check(settings);
    if (!problems.empty()) fail("add_body", join_problems(problems));

    std::uint32_t index;
    // The most recently freed slot is reused first. With none free the array grows, and its old
    // size is the new index: three slots give index 3. The generation is not touched here because
    // remove_body has already advanced it.
    if (!impl_->free_bodies.empty()) {
        index = impl_->free_bodies.back();
        impl_->free_bodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->bodies.size());
        impl_->bodies.emplace_back();
    }
    Impl::BodySlot& slot = impl_->bodies[index];
    // Bullet keeps only a raw pointer to the root shape, so slot.shape has to live at least as
    // long as the body built on it below.
    slot.shape = make_body_shape(settings.parts, *impl_->memory);
    slot.parts = settings.parts;
    slot.created = settings.type;
    slot.kinematic = settings.type == BodyType::kinematic;
    slot.enabled = true;
    slot.can_sleep = settings.can_sleep;
    // A body created kinematic keeps its mass and inertia in the slot although Bullet is given
    // zero for both. set_kinematic(false) needs them: a kinematic body of mass 5 stores 5 here and
    // becomes a dynamic body of mass 5 later.
    slot.mass = settings.type == BodyType::fixed ? 0.0f : settings.mass;
    slot.inertia = btVector3(0, 0, 0);
    if (slot.mass > 0.0f) slot.shape.root->calculateLocalInertia(slot.mass, slot.inertia);
    slot.user = settings.user;
    slot.moving = false;

    const bool dynamic = settings.type == BodyType::dynamic;
    // Zero mass is how Bullet recognises a body that forces cannot move. There is no motion state,
    // so the start pose comes from m_startWorldTransform and poses are later read straight from
    // the body.
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? slot.mass : 0.0f, nullptr,
                                                  slot.shape.root.get(),
                                                  dynamic ? slot.inertia : btVector3(0, 0, 0));
    info.m_startWorldTransform =
        to_bt(settings.position, usable_rotation("add_body", settings.rotation));
    info.m_friction = settings.friction;
    info.m_restitution = settings.restitution;
    info.m_linearDamping = settings.linear_damping;
    info.m_angularDamping = settings.angular_damping;
    slot.body = make_owned<btRigidBody>(*impl_->memory, info);
    btRigidBody& body = *slot.body;
    // Body and trigger indices overlap, since each counts slots in its own array. The tag tells
    // which array the index belongs to.
    body.setUserIndex(static_cast<int>(index));
    body.setUserIndex2(kTagBody);
    if (slot.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    if (dynamic && !slot.can_sleep) body.forceActivationState(DISABLE_DEACTIVATION);
    if (settings.type != BodyType::fixed) {
        // Swept-sphere tests keep fast bodies (a car at top speed) from passing through thin
        // walls between substeps.
        btVector3 aabb_min, aabb_max;
        slot.shape.root->getAabb(btTransform::getIdentity(), aabb_min, aabb_max);
        const btVector3 size = aabb_max - aabb_min;
        // Both limits scale with the thinnest side. If that is 1 m, moving more than 0.5 m in a
        // substep triggers a sweep with a sphere of radius 0.4 m, which still fits inside the
        // body's bounds.
        const float smallest = std::min({size.x(), size.y(), size.z()});
        body.setCcdMotionThreshold(0.5f * smallest);
        body.setCcdSweptSphereRadius(0.4f * smallest);
    }
    slot.alive = true;
    impl_->add_to_world(slot);
    if (dynamic && slot.can_sleep && settings.start_asleep)
        body.setActivationState(ISLAND_SLEEPING);
    ++impl_->live_bodies;
    return impl_->body_id(index);
}

// An id that is stale or out of range returns false and changes nothing, so removing a body twice
// is harmless.
bool PhysicsWorld::remove_body(BodyId id) {
    if (!contains(id)) return false;
    Impl::BodySlot& slot = impl_->bodies[id.index];
    impl_->discard(slot);
    // Pairs are stored by slot index, with the body second in trigger pairs and on either side in
    // contact pairs. Left in place, they would pass to the next body that reuses this slot.
    impl_->trigger_pairs.drop_second(id.index);
    impl_->contact_pairs.drop_either(id.index);
    slot.parts.clear();
    slot.alive = false;
    // Advancing the generation makes the ids handed out for this body stop matching. UINT32_MAX
    // goes to 1, so this step never produces generation 0.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    impl_->free_bodies.push_back(id.index);
    --impl_->live_bodies;
    return true;
}

// The range test comes first so that an arbitrary index never reads past the array. The generation
// test then rejects an id whose slot has since been given to another body.
bool PhysicsWorld::contains(BodyId id) const {
    return id.index < impl_->bodies.size() && impl_->bodies[id.index].alive &&
           impl_->bodies[id.index].generation == id.generation;
}

// Counted separately because bodies.size() also includes free slots. Bodies with their collider
// switched off still count.
std::size_t PhysicsWorld::body_count() const {
    return impl_->live_bodies;
}

void PhysicsWorld::flush_removals() {
    impl_->flush_removed();
}

std::uint64_t PhysicsWorld::user(BodyId id) const {
    return impl_->body(id, "user").user;
}

BodyType PhysicsWorld::type(BodyId id) const {
    return impl_->body(id, "type").type();
}

glm::vec3 PhysicsWorld::position(BodyId id) const {
    return to_glm(impl_->body(id, "position").body->getWorldTransform().getOrigin());
}

// Bullet stores the orientation as a matrix, so the quaternion is computed anew and may come back
// with the opposite sign of the one set, which is the same rotation.
glm::quat PhysicsWorld::rotation(BodyId id) const {
    return to_glm(impl_->body(id, "rotation").body->getWorldTransform().getRotation());
}

glm::mat4 PhysicsWorld::transform(BodyId id) const {
    return to_glm(impl_->body(id, "transform").body->getWorldTransform());
}

// Starts from the current transform and replaces only the origin, so the rotation is kept. The
// position is validated before the body is touched.
void PhysicsWorld::set_position(BodyId id, const glm::vec3& position) {
    Impl::BodySlot& slot = impl_->body(id, "set_position");
    require_finite("set_position", position, "position");
    btTransform t = slot.body->getWorldTransform();
    t.setOrigin(to_bt(position));
    impl_->teleport(slot, t);
}

void PhysicsWorld::set_rotation(BodyId id, const glm::quat& rotation) {
    Impl::BodySlot& slot = impl_->body(id, "set_rotation");
    btTransform t = slot.body->getWorldTransform();
    t.setRotation(to_bt(usable_rotation("set_rotation", rotation)));
    impl_->teleport(slot, t);
}

void PhysicsWorld::set_transform(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl::BodySlot& slot = impl_->body(id, "set_transform");
    require_finite("set_transform", position, "position");
    impl_->teleport(slot, to_bt(position, usable_rotation("set_transform", rotation)));
}

// Only records the start and target poses; step() does the moving. All checks run before the slot
// is written, so a rejected call leaves an earlier pending move as it was.
void PhysicsWorld::move_kinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl::BodySlot& slot = impl_->body(id, "move_kinematic");
    if (slot.type() != BodyType::kinematic) fail("move_kinematic", "the body is not kinematic");
    require_finite("move_kinematic", position, "position");
    slot.move_to = to_bt(position, usable_rotation("move_kinematic", rotation));
    slot.move_from = slot.body->getWorldTransform();
    // While a move is pending, another call replaces its target without queueing the body again.
    if (!slot.moving) impl_->moving.push_back(id.index);
    slot.moving = true;
}

glm::vec3 PhysicsWorld::linear_velocity(BodyId id) const {
    return to_glm(impl_->body(id, "linear_velocity").body->getLinearVelocity());
}

glm::vec3 PhysicsWorld::angular_velocity(BodyId id) const {
    return to_glm(impl_->body(id, "angular_velocity").body->getAngularVelocity());
}

void PhysicsWorld::set_linear_velocity(BodyId id, const glm::vec3& velocity) {
    Impl::BodySlot& slot = impl_->body(id, "set_linear_velocity");
    if (slot.type() != BodyType::dynamic) fail("set_linear_velocity", "the body is not dynamic");
    require_finite("set_linear_velocity", velocity, "velocity");
    slot.body->setLinearVelocity(to_bt(velocity));
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect.
    slot.body->activate(true);
}

void PhysicsWorld::apply_impulse(BodyId id, const glm::vec3& impulse,
                                 const glm::vec3& world_point) {
    Impl::BodySlot& slot = impl_->body(id, "apply_impulse");
    if (slot.type() != BodyType::dynamic) fail("apply_impulse", "the body is not dynamic");
    require_finite("apply_impulse", impulse, "impulse");
    require_finite("apply_impulse", world_point, "point");
    btRigidBody& body = *slot.body;
    // Bullet expects the point as an offset from the centre of mass in world axes. For a body at
    // (10, 0, 0), the world point (10, 1, 0) becomes (0, 1, 0).
    body.applyImpulse(to_bt(impulse), to_bt(world_point) - body.getCenterOfMassPosition());
    body.activate(true);
}

// A body that Bullet has merely marked as wanting to deactivate still counts as awake.
bool PhysicsWorld::is_sleeping(BodyId id) const {
    return impl_->body(id, "is_sleeping").body->getActivationState() == ISLAND_SLEEPING;
}

// Tests the type the body was created with to refuse fixed bodies. Asking for the current state
// returns early and keeps a pending move_kinematic.
void PhysicsWorld::set_kinematic(BodyId id, bool kinematic) {
    Impl::BodySlot& slot = impl_->body(id, "set_kinematic");
    if (slot.created == BodyType::fixed) fail("set_kinematic", "the body is fixed");
    if (slot.kinematic == kinematic) return;
    if (!kinematic && slot.mass <= 0.0f) {
        fail("set_kinematic", "the body has no mass to become dynamic with");
    }
    btRigidBody& body = *slot.body;
    // Bullet sorts a body by its mass and flags when it is added to the world, so these changes
    // are made inside rebuild() and not on the body alone.
    impl_->rebuild(slot, [&] {
        slot.kinematic = kinematic;
        slot.moving = false;
        // Bullet derives a kinematic body's velocity from the gap between its interpolation and
        // world transforms. Making them equal avoids a false speed that would push its neighbours.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        Impl::stop(body);
        if (kinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() &
                                   ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(slot.mass, slot.inertia);
            // Bullet's plain setActivationState is ignored while deactivation is disabled, so
            // leaving the kinematic state takes the forced call. Resetting the timer stops rest
            // time counted earlier from putting the body to sleep too soon.
            body.forceActivationState(slot.can_sleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
            body.setDeactivationTime(0.0f);
        }
        // The world-space inertia depends on the mass properties just set and on the rotation, so
        // it is refreshed last.
        body.updateInertiaTensor();
    });
}

bool PhysicsWorld::is_kinematic(BodyId id) const {
    return impl_->body(id, "is_kinematic").type() == BodyType::kinematic;
}

void PhysicsWorld::set_collider_enabled(BodyId id, bool enabled) {
    Impl::BodySlot& slot = impl_->body(id, "set_collider_enabled");
    if (slot.enabled == enabled) return;
    slot.enabled = enabled;
    if (enabled) {
        impl_->add_to_world(slot);
        // The body may have been asleep when it was switched off, and would otherwise ignore
        // whatever surrounds it now.
        if (slot.type() == BodyType::dynamic) slot.body->activate(true);
    } else {
        impl_->remove_from_world(slot);
        impl_->trigger_pairs.drop_second(id.index);
        impl_->contact_pairs.drop_either(id.index);
    }
}

bool PhysicsWorld::collider_enabled(BodyId id) const {
    return impl_->body(id, "collider_enabled").enabled;
}

TriggerId PhysicsWorld::add_trigger(const TriggerSettings& settings) {
    const auto problems = check(settings);
    if (!problems.empty()) fail("add_trigger", join_problems(problems));

    std::uint32_t index;
    if (!impl_->free_triggers.empty()) {
        index = impl_->free_triggers.back();
        impl_->free_triggers.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->triggers.size());
        impl_->triggers.emplace_back();
    }
    Impl::TriggerSlot& slot = impl_->triggers[index];
    // A trigger is one primitive, so the child list stays empty. The definition is kept beside the
    // Bullet shape for the debug view.
    slot.shape = {};
    slot.shape.root = make_primitive(settings.shape, *impl_->memory);
    slot.definition = settings.shape;
    slot.enabled = true;
    slot.user = settings.user;
    slot.object = make_owned<btCollisionObject>(*impl_->memory);
    btCollisionObject& object = *slot.object;
    object.setCollisionShape(slot.shape.root.get());
    object.setWorldTransform(
        to_bt(settings.position, usable_rotation("add_trigger", settings.rotation)));
    // Without contact response Bullet still finds the overlaps but does not push bodies out of the
    // volume.
    object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
    // Awake for good, so that bodies resting inside keep being tested (and can leave when the
    // volume moves).
    object.forceActivationState(DISABLE_DEACTIVATION);
    object.setUserIndex(static_cast<int>(index));
    object.setUserIndex2(kTagTrigger);
    slot.alive = true;
    impl_->park(object, kTriggerFilter, true);
    return impl_->trigger_id(index);
}

bool PhysicsWorld::remove_trigger(TriggerId id) {
    if (!contains(id)) return false;
    Impl::TriggerSlot& slot = impl_->triggers[id.index];
    // An enabled volume may still be referenced by the Bullet world, so its object and shape are
    // handed to retire() together. A disabled one was unparked earlier and is destroyed here,
    // before the shape it points to is released below.
    if (slot.enabled) {
        impl_->retire(std::move(slot.object), std::move(slot.shape));
    } else {
        slot.object.reset();
    }
    impl_->trigger_pairs.drop_first(id.index);
    slot.shape = {};
    slot.alive = false;
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    impl_->free_triggers.push_back(id.index);
    return true;
}

bool PhysicsWorld::contains(TriggerId id) const {
    return id.index < impl_->triggers.size() && impl_->triggers[id.index].alive &&
           impl_->triggers[id.index].generation == id.generation;
}

std::uint64_t PhysicsWorld::user(TriggerId id) const {
    return impl_->trigger(id, "user").user;
}

glm::mat4 PhysicsWorld::transform(TriggerId id) const {
    return to_glm(impl_->trigger(id, "transform").object->getWorldTransform());
}

void PhysicsWorld::set_trigger_transform(TriggerId id, const glm::vec3& position,
                                         const glm::quat& rotation) {
    Impl::TriggerSlot& slot = impl_->trigger(id, "set_trigger_transform");
    require_finite("set_trigger_transform", position, "position");
    slot.object->setWorldTransform(
        to_bt(position, usable_rotation("set_trigger_transform", rotation)));
    // The broadphase keeps its own bounds, which setWorldTransform does not update. A disabled
    // volume only stores the pose until it is switched on.
    if (slot.enabled) impl_->refresh_bounds(*slot.object);
}

void PhysicsWorld::set_trigger_enabled(TriggerId id, bool enabled) {
    Impl::TriggerSlot& slot = impl_->trigger(id, "set_trigger_enabled");
    if (slot.enabled == enabled) return;
    slot.enabled = enabled;
    if (enabled) {
        impl_->park(*slot.object, kTriggerFilter, true);
    } else {
        impl_->unpark(*slot.object);
        impl_->trigger_pairs.drop_first(id.index);
    }
}

bool PhysicsWorld::trigger_enabled(TriggerId id) const {
    return impl_->trigger(id, "trigger_enabled").enabled;
}

void PhysicsWorld::step(float seconds, float substep) {
    // Written as a negated condition with isfinite so that NaN and infinity are rejected along
    // with negative values.
    if (!(std::isfinite(seconds) && seconds >= 0.0f)) {
        fail("step", "seconds = " + std::to_string(seconds) + " must be >= 0");
    }
    if (!(std::isfinite(substep) && substep > 0.0f)) {
        fail("step", "substep = " + std::to_string(substep) + " must be > 0");
    }
    Impl& w = *impl_;
    w.flush_parked();
    w.trigger_events.clear();
    w.contact_events.clear();
    // A zero-length step still flushes parked objects and clears the old events, but runs no
    // substep and leaves pending kinematic moves for the next step.
    if (seconds <= 0.0f) return;

    // The tolerance keeps 1/60 in substeps of 1/120 at two despite float rounding.
    int count = static_cast<int>(std::ceil(seconds / substep - 1e-3f));
    // With substep 1/60 and a limit of 8, a step of 0.25 s would need 15 substeps, so 8 full ones
    // run and about 0.117 s is dropped. A step of 0.025 s needs two, each shortened to 0.0125 s.
    // The lower bound of 1 covers steps so short that the tolerance rounds the count to zero.
    float dt = substep;
    if (count > w.max_substeps) {
        count = w.max_substeps;
    } else {
        count = std::max(count, 1);
        dt = seconds / static_cast<float>(count);
    }
    for (int i = 0; i < count; ++i) {
        // The fraction runs over the substeps really taken: four give 0.25, 0.5, 0.75 and 1.
        // Bodies therefore reach their target even when time is dropped.
        w.apply_kinematic_moves(static_cast<float>(i + 1) / static_cast<float>(count));
        // Listeners must not be added or removed from inside these callbacks, since the loops walk
        // the same list.
        for (SubstepListener* listener : w.listeners) listener->before_substep(dt);
        // Zero internal substeps makes Bullet advance exactly once by dt, without its own time
        // accumulator or interpolation.
        w.world.stepSimulation(dt, 0, dt);
        ++w.substeps;
        w.collect_overlaps();
        for (SubstepListener* listener : w.listeners) listener->after_substep(dt);
    }
    // A move lasts for one step, so a body that should keep gliding needs a new move_kinematic
    // call before the next one.
    for (std::uint32_t index : w.moving) w.bodies[index].moving = false;
    w.moving.clear();
}

std::uint64_t PhysicsWorld::substep_count() const {
    return impl_->substeps;
}

const std::vector<TriggerEvent>& PhysicsWorld::trigger_events() const {
    return impl_->trigger_events;
}

const std::vector<ContactEvent>& PhysicsWorld::contact_events() const {
    return impl_->contact_events;
}

std::optional<RayHit> PhysicsWorld::ray_cast(const glm::vec3& from, const glm::vec3& to,
                                             BodyId ignore) const {
    require_finite("ray_cast", from, "from");
    require_finite("ray_cast", to, "to");
    impl_->flush_parked();
    const btCollisionObject* skip = nullptr;
    // A stale or default ignore id simply skips nothing.
    if (contains(ignore)) skip = impl_->bodies[ignore.index].body.get();
    SegmentHit hit;
    // A segment of zero length has no direction, so it counts as a miss and Bullet is not asked.
    if (from == to || !closest_solid_hit(impl_->world, to_bt(from), to_bt(to), skip, hit)) {
        return std::nullopt;
    }
    // The index is used on the body array without looking at the tag, which relies on
    // closest_solid_hit never reporting a trigger.
    const auto index = static_cast<std::uint32_t>(hit.object->getUserIndex());
    RayHit out;
    out.point = to_glm(hit.point);
    out.normal = to_glm(hit.normal);
    out.fraction = hit.fraction;
    out.user = impl_->bodies[index].user;
    out.body = impl_->body_id(index);
    return out;
}

std::optional<TriggerRayHit> PhysicsWorld::ray_cast_triggers(
    const glm::vec3& from, const glm::vec3& to,
    const std::function<bool(std::uint64_t user)>& accept) const {
    require_finite("ray_cast_triggers", from, "from");
    require_finite("ray_cast_triggers", to, "to");
    impl_->flush_parked();
    ObjectFilter filter;
    if (accept) {
        // The tag is tested first because the user index is valid for the trigger array only on a
        // trigger object. Capturing accept by reference is enough, as the filter is used only
        // during this call.
        filter = [this, &accept](const btCollisionObject& object) {
            return object.getUserIndex2() == kTagTrigger &&
                   accept(impl_->triggers[static_cast<std::uint32_t>(object.getUserIndex())].user);
        };
    }
    SegmentHit hit;
    if (from == to ||
        !closest_hit(impl_->world, to_bt(from), to_bt(to), nullptr, kGroupTrigger, filter, hit)) {
        return std::nullopt;
    }
    const auto index = static_cast<std::uint32_t>(hit.object->getUserIndex());
    TriggerRayHit out;
    out.point = to_glm(hit.point);
    out.fraction = hit.fraction;
    out.user = impl_->triggers[index].user;
    out.trigger = impl_->trigger_id(index);
    return out;
}

// Takes a plain function pointer and a context so that the header's template can forward any
// callable while Impl stays hidden.
void PhysicsWorld::visit_debug_shapes(void* context,
                                      void (*visit)(void*, const DebugShape&)) const {
    auto describe = [](DebugShape& out, const Shape& shape) {
        out.kind = shape.kind;
        out.half_extents = shape.half_extents;
        out.radius = shape.radius;
        out.half_height = shape.half_height;
    };
    for (const Impl::BodySlot& slot : impl_->bodies) {
        if (!slot.alive || !slot.enabled) continue;
        const glm::mat4 body = to_glm(slot.body->getWorldTransform());
        for (const ShapePart& part : slot.parts) {
            DebugShape shape;
            describe(shape, part.shape);
            // Parts keep the rotation as it was given, so it is normalised here just as in
            // make_body_shape; otherwise the drawing could differ from the collider. The part's
            // pose is local and is applied before the body's.
            shape.transform = body * to_glm(to_bt(part.position, glm::normalize(part.rotation)));
            shape.kinematic = slot.type() == BodyType::kinematic;
            shape.user = slot.user;
            visit(context, shape);
        }
    }
    for (const Impl::TriggerSlot& slot : impl_->triggers) {
        if (!slot.alive || !slot.enabled) continue;
        DebugShape shape;
        describe(shape, slot.definition);
        shape.transform = to_glm(slot.object->getWorldTransform());
        shape.trigger = true;
        shape.user = slot.user;
        visit(context, shape);
    }
}

namespace physics_detail {

// Flushes first so that the caller sees a world without pending changes. Changes parked afterwards
// need another call.
btDiscreteDynamicsWorld& Access::dynamics_world(PhysicsWorld& world) {
    world.impl_->flush_parked();
    return world.impl_->world;
}

btRigidBody& Access::rigid_body(PhysicsWorld& world, BodyId body, const char* where) {
    return *world.impl_->body(body, where).body;
}

// Only the address is stored, so a listener has to be removed before it is destroyed.
void Access::add_listener(PhysicsWorld& world, SubstepListener& listener) {
    world.impl_->listeners.push_back(&listener);
}

// Erases every entry for this listener, and does nothing if it was never added.
void Access::remove_listener(PhysicsWorld& world, SubstepListener& listener) {
    std::erase(world.impl_->listeners, &listener);
}

}  // namespace physics_detail

}  // namespace qv
