#pragma once

// What PhysicsWorld keeps, shared by the files that implement it. Not for the game.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BodyShape.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/OverlapSet.h"
#include "platform/physics/internal/PhysicsAccess.h"

namespace qv {

namespace physics_detail {

// Stored in btCollisionObject::m_userIndex2 to tell our two kinds of objects apart; m_userIndex
// holds the slot.
inline constexpr int kTagBody = 1;
inline constexpr int kTagTrigger = 2;
// A removed fixed body or volume whose broadphase entry waits to go (see Impl::retire).
inline constexpr int kTagRemoved = 3;

// Contact points closer than this count as touching (m); resting contacts hover around 0.
inline constexpr float kTouchDistance = 0.005f;

inline bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[noreturn]] inline void fail(const char* where, const std::string& what) {
    throw std::invalid_argument(std::string("PhysicsWorld::") + where + ": " + what);
}

inline void require_finite(const char* where, const glm::vec3& v, const char* what) {
    if (!finite(v)) fail(where, std::string(what) + " is not finite");
}

inline glm::quat usable_rotation(const char* where, const glm::quat& q) {
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(std::isfinite(length) && length > 1e-6f)) fail(where, "rotation is zero or not finite");
    return q / length;
}

struct Filter {
    int group;
    int mask;
};

inline Filter body_filter(BodyType type) {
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

inline constexpr Filter kTriggerFilter{kGroupTrigger, kGroupDynamic | kGroupKinematic};

// Shuffles what joins the broadphase tree together: the tree takes each new leaf beside the
// nearest one, and leaves added row by row would grow it into a chain. A fixed shuffle, so the
// same additions always give the same tree.
template <class T>
void scramble(std::vector<T>& items) {
    std::uint32_t state = 0x9e3779b9u;
    for (std::size_t i = items.size(); i > 1; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        std::swap(items[i - 1], items[state % i]);
    }
}

}  // namespace physics_detail

// Only PhysicsWorld's own files include this.
using namespace physics_detail;

struct PhysicsWorld::Impl {
    struct BodySlot {
        std::uint32_t generation = 1;
        bool alive = false;
        BodyShape shape;
        Owned<btRigidBody> body;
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
        Owned<btCollisionObject> object;
        Shape definition;
        bool enabled = true;
        std::uint64_t user = 0;
    };

    explicit Impl(const PhysicsWorldSettings& s)
        : dispatcher(&configuration),
          world(&dispatcher, broadphase.get(), &solver, &configuration) {
        world.setGravity(to_bt(s.gravity));
        world.getSolverInfo().m_numIterations = s.solver_iterations;
        // Only awake objects refresh their bounds each substep; teleports refresh their own.
        world.setForceUpdateAllAabbs(false);
        max_substeps = s.max_substeps;
    }

    ~Impl() {
        // Bullet's world destructor walks the objects still in it: take them out first.
        flush_removed();
        for (BodySlot& slot : bodies) {
            if (slot.alive && slot.enabled) remove_from_world(slot);
        }
        for (TriggerSlot& slot : triggers) {
            if (slot.alive && slot.enabled) unpark(*slot.object);
        }
        memory->abandon();  // gone once the slots below have handed their objects back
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
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase->destroyProxy(proxy, &dispatcher);
        object.setBroadphaseHandle(nullptr);
    }

    // A fixed body or volume removed for good leaves the broadphase when the world is next
    // stepped or asked, with the others removed meanwhile (flush_removed): a level that goes
    // takes nearly all of the tree with it, and building the tree again from what stays costs
    // far less than taking tens of thousands of leaves out one by one. Until then its entry
    // meets nothing (no filter bits: no pairs, no rays) and the object lives on here.
    void retire(Owned<btCollisionObject> object, BodyShape shape);
    void flush_removed();

    void flush_parked() {
        flush_removed();
        if (to_park.empty()) return;
        scramble(to_park);
        for (const Parked& p : to_park) {
            if (!p.object) continue;
            btCollisionObject& object = *p.object;
            btVector3 lo, hi;
            object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
            object.setBroadphaseHandle(
                broadphase->createProxy(lo, hi, object.getCollisionShape()->getShapeType(), &object,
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

    // For good: the slot is left empty.
    void discard(BodySlot& slot) {
        if (slot.enabled && !listed(slot)) {
            retire(std::move(slot.body), std::move(slot.shape));
        } else {
            if (slot.enabled) remove_from_world(slot);
            slot.body.reset();
        }
        slot.shape = {};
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

    // Bodies, volumes and shapes live in pools of the world's own, as a scene's objects do:
    // a level that goes hands tens of thousands of them back, and the heap's own bookkeeping
    // of as many scattered blocks cost more per block the more there were. What is handed back
    // stays in the pools for the next level's bodies.
    SceneMemory* memory = new SceneMemory;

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
    std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    struct Parked {
        btCollisionObject* object;  // null: taken back before it joined
        Filter filter;
        bool margin;
    };
    std::vector<Parked> to_park;

    struct Removed {
        Owned<btCollisionObject> object;
        BodyShape shape;  // the object's, which it points to
    };
    std::vector<Removed> removed;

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

}  // namespace qv
