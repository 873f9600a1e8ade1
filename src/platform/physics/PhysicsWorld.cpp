#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/physics/internal/BodyShape.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/OverlapSet.h"
#include "platform/physics/internal/PhysicsAccess.h"

namespace qv {

using namespace physics_detail;

namespace {

// Stored in btCollisionObject::m_userIndex2 to tell our two kinds of objects apart; m_userIndex
// holds the slot.
constexpr int kTagBody = 1;
constexpr int kTagTrigger = 2;

// Contact points closer than this count as touching (m); resting contacts hover around 0.
constexpr float kTouchDistance = 0.005f;

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[noreturn]] void fail(const char* where, const std::string& what) {
    throw std::invalid_argument(std::string("PhysicsWorld::") + where + ": " + what);
}

void require_finite(const char* where, const glm::vec3& v, const char* what) {
    if (!finite(v)) fail(where, std::string(what) + " is not finite");
}

glm::quat usable_rotation(const char* where, const glm::quat& q) {
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(std::isfinite(length) && length > 1e-6f)) fail(where, "rotation is zero or not finite");
    return q / length;
}

std::string join(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) {
        if (!out.empty()) out += "; ";
        out += p;
    }
    return out;
}

struct Filter {
    int group;
    int mask;
};

Filter body_filter(BodyType type) {
    switch (type) {
        case BodyType::fixed:
            return {kGroupFixed, kGroupDynamic};
        case BodyType::kinematic:
            return {kGroupKinematic, kGroupDynamic | kGroupTrigger};
        case BodyType::dynamic:
            break;
    }
    return {kGroupDynamic, kSolidGroups | kGroupTrigger};
}

constexpr Filter kTriggerFilter{kGroupTrigger, kGroupDynamic | kGroupKinematic};

}  // namespace

struct PhysicsWorld::Impl {
    struct BodySlot {
        std::uint32_t generation = 1;
        bool alive = false;
        BodyShape shape;
        std::unique_ptr<btRigidBody> body;
        std::vector<ShapePart> parts;  // for the debug view
        BodyType created = BodyType::fixed;
        bool kinematic = false;  // now; a dynamic body may be switched to kinematic and back
        bool enabled = true;
        bool can_sleep = true;
        float mass = 0.0f;
        btVector3 inertia{0, 0, 0};
        std::uint64_t user = 0;
        bool moving = false;  // a move_kinematic is pending for the next step
        btTransform move_from;
        btTransform move_to;

        BodyType type() const {
            if (created == BodyType::fixed) return BodyType::fixed;
            return kinematic ? BodyType::kinematic : BodyType::dynamic;
        }
    };

    struct TriggerSlot {
        std::uint32_t generation = 1;
        bool alive = false;
        BodyShape shape;
        std::unique_ptr<btCollisionObject> object;
        Shape definition;
        bool enabled = true;
        std::uint64_t user = 0;
    };

    explicit Impl(const PhysicsWorldSettings& s)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(to_bt(s.gravity));
        world.getSolverInfo().m_numIterations = s.solver_iterations;
        // Only awake objects refresh their bounds each substep; teleports refresh their own.
        world.setForceUpdateAllAabbs(false);
        max_substeps = s.max_substeps;
    }

    ~Impl() {
        // Bullet's world destructor walks the objects still in it: take them out first.
        for (BodySlot& slot : bodies) {
            if (slot.alive && slot.enabled) remove_from_world(slot);
        }
        for (TriggerSlot& slot : triggers) {
            if (slot.alive && slot.enabled) unpark(*slot.object);
        }
    }

    // Fixed bodies and trigger volumes stay out of Bullet's list of objects, which the world
    // walks several times every substep (bounds, islands, kinematic state): what never moves by
    // itself needs none of that. They sit in the broadphase alone, which is all that contacts
    // and rays go through, so a level's static colliders cost nothing per step however many.
    //
    // They join it in batches, in a scrambled order, when the world is next stepped or asked:
    // the broadphase tree takes each new leaf beside the nearest one, and a level's cones added
    // row by row would grow it into a chain, with every later insertion and removal walking it.
    void park(btCollisionObject& object, Filter f, bool margin) {
        object.setUserIndex3(static_cast<int>(to_park.size()));
        to_park.push_back({&object, f, margin});
    }

    void unpark(btCollisionObject& object) {
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (!proxy) {
            const int waiting = object.getUserIndex3();
            if (waiting >= 0 && waiting < static_cast<int>(to_park.size()) &&
                to_park[waiting].object == &object) {
                to_park[waiting].object = nullptr;
            }
            object.setUserIndex3(-1);
            return;
        }
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        object.setBroadphaseHandle(nullptr);
    }

    void flush_parked() {
        if (to_park.empty()) return;
        // A fixed shuffle: the same additions always give the same tree.
        std::uint32_t state = 0x9e3779b9u;
        for (std::size_t i = to_park.size() - 1; i > 0; --i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            std::swap(to_park[i], to_park[state % (i + 1)]);
        }
        for (const Parked& p : to_park) {
            if (!p.object) continue;
            btCollisionObject& object = *p.object;
            btVector3 lo, hi;
            object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
            object.setBroadphaseHandle(
                broadphase.createProxy(lo, hi, object.getCollisionShape()->getShapeType(), &object,
                                       p.filter.group, p.filter.mask, &dispatcher));
            object.setUserIndex3(-1);
            // With the contact margin a moving body's bounds carry too, as for anything Bullet
            // updates itself.
            if (p.margin) world.updateSingleAabb(&object);
        }
        to_park.clear();
    }

    // After a teleport; an object still waiting for the broadphase joins it where it is now.
    void refresh_bounds(btCollisionObject& object) {
        if (object.getBroadphaseHandle()) world.updateSingleAabb(&object);
    }

    // Whether moved by what: the world's own updates and listings serve only these.
    static bool listed(const BodySlot& slot) { return slot.created != BodyType::fixed; }

    BodySlot& body(BodyId id, const char* where) {
        if (id.index < bodies.size()) {
            BodySlot& slot = bodies[id.index];
            if (slot.alive && slot.generation == id.generation) return slot;
        }
        std::ostringstream what;
        what << "body " << id.index << "/" << id.generation << " is not in this world";
        fail(where, what.str());
    }

    TriggerSlot& trigger(TriggerId id, const char* where) {
        if (id.index < triggers.size()) {
            TriggerSlot& slot = triggers[id.index];
            if (slot.alive && slot.generation == id.generation) return slot;
        }
        std::ostringstream what;
        what << "trigger " << id.index << "/" << id.generation << " is not in this world";
        fail(where, what.str());
    }

    BodyId body_id(std::uint32_t index) const { return {index, bodies[index].generation}; }
    TriggerId trigger_id(std::uint32_t index) const { return {index, triggers[index].generation}; }

    void add_to_world(BodySlot& slot) {
        const Filter f = body_filter(slot.type());
        if (listed(slot)) {
            world.addRigidBody(slot.body.get(), f.group, f.mask);
        } else {
            // As Bullet itself does for a fixed body: asleep, so nothing refreshes its bounds.
            slot.body->setActivationState(ISLAND_SLEEPING);
            park(*slot.body, f, false);
        }
    }

    void remove_from_world(BodySlot& slot) {
        if (listed(slot)) {
            world.removeRigidBody(slot.body.get());
        } else {
            unpark(*slot.body);
        }
    }

    // Takes the body out of the world while its type changes: Bullet sorts bodies into its
    // lists and filter groups when they are added.
    template <class Change>
    void rebuild(BodySlot& slot, Change&& change) {
        if (slot.enabled) remove_from_world(slot);
        change();
        if (slot.enabled) add_to_world(slot);
    }

    static void stop(btRigidBody& body) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
    }

    void teleport(BodySlot& slot, const btTransform& t) {
        btRigidBody& body = *slot.body;
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        stop(body);
        slot.moving = false;
        if (slot.type() == BodyType::dynamic) body.activate(true);
        if (slot.enabled) refresh_bounds(body);
    }

    void apply_kinematic_moves(float fraction) {
        for (std::uint32_t index : moving) {
            BodySlot& slot = bodies[index];
            if (!slot.alive || !slot.moving) continue;
            btTransform t;
            t.setOrigin(slot.move_from.getOrigin().lerp(slot.move_to.getOrigin(), fraction));
            t.setRotation(slot.move_from.getRotation().slerp(slot.move_to.getRotation(), fraction));
            slot.body->setWorldTransform(t);
        }
    }

    static bool penetrating(const btPersistentManifold& m) {
        for (int i = 0; i < m.getNumContacts(); ++i) {
            if (m.getContactPoint(i).getDistance() < 0.0f) return true;
        }
        return false;
    }

    static bool touching(const btPersistentManifold& m) {
        for (int i = 0; i < m.getNumContacts(); ++i) {
            if (m.getContactPoint(i).getDistance() < kTouchDistance) return true;
        }
        return false;
    }

    // Trigger manifolds are emptied once read: Bullet keeps old contact points while they stay
    // within a few centimetres, which would report a body leaving a volume a few frames late.
    void collect_overlaps() {
        trigger_pairs.begin();
        contact_pairs.begin();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
            if (m.getNumContacts() == 0) continue;
            const btCollisionObject* a = m.getBody0();
            const btCollisionObject* b = m.getBody1();
            const int tag_a = a->getUserIndex2();
            const int tag_b = b->getUserIndex2();
            const auto slot_a = static_cast<std::uint32_t>(a->getUserIndex());
            const auto slot_b = static_cast<std::uint32_t>(b->getUserIndex());
            if (tag_a == kTagBody && tag_b == kTagBody) {
                if (touching(m))
                    contact_pairs.add(std::min(slot_a, slot_b), std::max(slot_a, slot_b));
            } else if (tag_a == kTagTrigger && tag_b == kTagBody) {
                if (penetrating(m)) trigger_pairs.add(slot_a, slot_b);
                m.clearManifold();
            } else if (tag_a == kTagBody && tag_b == kTagTrigger) {
                if (penetrating(m)) trigger_pairs.add(slot_b, slot_a);
                m.clearManifold();
            }
        }
        trigger_pairs.finish([&](std::uint32_t t, std::uint32_t b, OverlapPhase phase) {
            trigger_events.push_back(
                {triggers[t].user, bodies[b].user, phase, trigger_id(t), body_id(b)});
        });
        contact_pairs.finish([&](std::uint32_t a, std::uint32_t b, OverlapPhase phase) {
            contact_events.push_back(
                {bodies[a].user, bodies[b].user, phase, body_id(a), body_id(b)});
        });
    }

    // Bullet lays out pools of contact manifolds and pair algorithms ahead, touching every
    // byte; its default of 4,096 each costs the game's start 1.3 ms. A level has at most a few
    // dozen pairs in contact at once, and a pool that runs out falls back to the heap.
    static btDefaultCollisionConstructionInfo pool_sizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration configuration{pool_sizes()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    struct Parked {
        btCollisionObject* object;  // null: taken back before it joined
        Filter filter;
        bool margin;
    };
    std::vector<Parked> to_park;

    std::vector<BodySlot> bodies;
    std::vector<std::uint32_t> free_bodies;
    std::vector<std::uint32_t> moving;  // slots given a move_kinematic for the next step
    std::vector<TriggerSlot> triggers;
    std::vector<std::uint32_t> free_triggers;
    std::size_t live_bodies = 0;

    OverlapSet trigger_pairs;  // (trigger slot, body slot)
    OverlapSet contact_pairs;  // (lower body slot, higher body slot)
    std::vector<TriggerEvent> trigger_events;
    std::vector<ContactEvent> contact_events;
    std::vector<SubstepListener*> listeners;
    int max_substeps = 8;
    std::uint64_t substeps = 0;
};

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

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings) {
    const auto problems = check(settings);
    if (!problems.empty()) fail("PhysicsWorld", join(problems));
    impl_ = std::make_unique<Impl>(settings);
}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add_body(const BodySettings& settings) {
    const auto problems = check(settings);
    if (!problems.empty()) fail("add_body", join(problems));

    std::uint32_t index;
    if (!impl_->free_bodies.empty()) {
        index = impl_->free_bodies.back();
        impl_->free_bodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->bodies.size());
        impl_->bodies.emplace_back();
    }
    Impl::BodySlot& slot = impl_->bodies[index];
    slot.shape = make_body_shape(settings.parts);
    slot.parts = settings.parts;
    slot.created = settings.type;
    slot.kinematic = settings.type == BodyType::kinematic;
    slot.enabled = true;
    slot.can_sleep = settings.can_sleep;
    slot.mass = settings.type == BodyType::fixed ? 0.0f : settings.mass;
    slot.inertia = btVector3(0, 0, 0);
    if (slot.mass > 0.0f) slot.shape.root->calculateLocalInertia(slot.mass, slot.inertia);
    slot.user = settings.user;
    slot.moving = false;

    const bool dynamic = settings.type == BodyType::dynamic;
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? slot.mass : 0.0f, nullptr,
                                                  slot.shape.root.get(),
                                                  dynamic ? slot.inertia : btVector3(0, 0, 0));
    info.m_startWorldTransform =
        to_bt(settings.position, usable_rotation("add_body", settings.rotation));
    info.m_friction = settings.friction;
    info.m_restitution = settings.restitution;
    info.m_linearDamping = settings.linear_damping;
    info.m_angularDamping = settings.angular_damping;
    slot.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *slot.body;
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

bool PhysicsWorld::remove_body(BodyId id) {
    if (!contains(id)) return false;
    Impl::BodySlot& slot = impl_->bodies[id.index];
    if (slot.enabled) impl_->remove_from_world(slot);
    impl_->trigger_pairs.drop_second(id.index);
    impl_->contact_pairs.drop_either(id.index);
    slot.body.reset();
    slot.shape = {};
    slot.parts.clear();
    slot.alive = false;
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    impl_->free_bodies.push_back(id.index);
    --impl_->live_bodies;
    return true;
}

bool PhysicsWorld::contains(BodyId id) const {
    return id.index < impl_->bodies.size() && impl_->bodies[id.index].alive &&
           impl_->bodies[id.index].generation == id.generation;
}

std::size_t PhysicsWorld::body_count() const {
    return impl_->live_bodies;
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

glm::quat PhysicsWorld::rotation(BodyId id) const {
    return to_glm(impl_->body(id, "rotation").body->getWorldTransform().getRotation());
}

glm::mat4 PhysicsWorld::transform(BodyId id) const {
    return to_glm(impl_->body(id, "transform").body->getWorldTransform());
}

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

void PhysicsWorld::move_kinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl::BodySlot& slot = impl_->body(id, "move_kinematic");
    if (slot.type() != BodyType::kinematic) fail("move_kinematic", "the body is not kinematic");
    require_finite("move_kinematic", position, "position");
    slot.move_to = to_bt(position, usable_rotation("move_kinematic", rotation));
    slot.move_from = slot.body->getWorldTransform();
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
    slot.body->activate(true);
}

void PhysicsWorld::apply_impulse(BodyId id, const glm::vec3& impulse,
                                 const glm::vec3& world_point) {
    Impl::BodySlot& slot = impl_->body(id, "apply_impulse");
    if (slot.type() != BodyType::dynamic) fail("apply_impulse", "the body is not dynamic");
    require_finite("apply_impulse", impulse, "impulse");
    require_finite("apply_impulse", world_point, "point");
    btRigidBody& body = *slot.body;
    body.applyImpulse(to_bt(impulse), to_bt(world_point) - body.getCenterOfMassPosition());
    body.activate(true);
}

bool PhysicsWorld::is_sleeping(BodyId id) const {
    return impl_->body(id, "is_sleeping").body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::set_kinematic(BodyId id, bool kinematic) {
    Impl::BodySlot& slot = impl_->body(id, "set_kinematic");
    if (slot.created == BodyType::fixed) fail("set_kinematic", "the body is fixed");
    if (slot.kinematic == kinematic) return;
    if (!kinematic && slot.mass <= 0.0f) {
        fail("set_kinematic", "the body has no mass to become dynamic with");
    }
    btRigidBody& body = *slot.body;
    impl_->rebuild(slot, [&] {
        slot.kinematic = kinematic;
        slot.moving = false;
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
            body.forceActivationState(slot.can_sleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
            body.setDeactivationTime(0.0f);
        }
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
    if (!problems.empty()) fail("add_trigger", join(problems));

    std::uint32_t index;
    if (!impl_->free_triggers.empty()) {
        index = impl_->free_triggers.back();
        impl_->free_triggers.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->triggers.size());
        impl_->triggers.emplace_back();
    }
    Impl::TriggerSlot& slot = impl_->triggers[index];
    slot.shape = {};
    slot.shape.root = make_primitive(settings.shape);
    slot.definition = settings.shape;
    slot.enabled = true;
    slot.user = settings.user;
    slot.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *slot.object;
    object.setCollisionShape(slot.shape.root.get());
    object.setWorldTransform(
        to_bt(settings.position, usable_rotation("add_trigger", settings.rotation)));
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
    if (slot.enabled) impl_->unpark(*slot.object);
    impl_->trigger_pairs.drop_first(id.index);
    slot.object.reset();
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
    if (seconds <= 0.0f) return;

    // The tolerance keeps 1/60 in substeps of 1/120 at two despite float rounding.
    int count = static_cast<int>(std::ceil(seconds / substep - 1e-3f));
    float dt = substep;
    if (count > w.max_substeps) {
        count = w.max_substeps;
    } else {
        count = std::max(count, 1);
        dt = seconds / static_cast<float>(count);
    }
    for (int i = 0; i < count; ++i) {
        w.apply_kinematic_moves(static_cast<float>(i + 1) / static_cast<float>(count));
        for (SubstepListener* listener : w.listeners) listener->before_substep(dt);
        w.world.stepSimulation(dt, 0, dt);
        ++w.substeps;
        w.collect_overlaps();
        for (SubstepListener* listener : w.listeners) listener->after_substep(dt);
    }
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
    if (contains(ignore)) skip = impl_->bodies[ignore.index].body.get();
    SegmentHit hit;
    if (from == to || !closest_solid_hit(impl_->world, to_bt(from), to_bt(to), skip, hit)) {
        return std::nullopt;
    }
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

btDiscreteDynamicsWorld& Access::dynamics_world(PhysicsWorld& world) {
    world.impl_->flush_parked();
    return world.impl_->world;
}

btRigidBody& Access::rigid_body(PhysicsWorld& world, BodyId body, const char* where) {
    return *world.impl_->body(body, where).body;
}

void Access::add_listener(PhysicsWorld& world, SubstepListener& listener) {
    world.impl_->listeners.push_back(&listener);
}

void Access::remove_listener(PhysicsWorld& world, SubstepListener& listener) {
    std::erase(world.impl_->listeners, &listener);
}

}  // namespace physics_detail

}  // namespace qv
