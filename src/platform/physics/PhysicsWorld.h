#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace qv {

namespace physics_detail {
struct Access;
}

struct PhysicsWorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
    int max_substeps = 8;                   // 1..64 per step(); time beyond them is dropped
    int solver_iterations = 10;             // 1..100 contact solver passes per substep
};

std::vector<std::string> check(const PhysicsWorldSettings& settings);

// The rigid-body world: fixed, dynamic and kinematic bodies, trigger volumes, ray casts.
// Knows nothing of scenes; callers map bodies back to their objects through `user` values.
//
// Bad input (unknown ids, settings with problems, NaN) throws std::invalid_argument naming the
// call and what is wrong; nothing is half-applied. Not copyable: vehicles keep a reference, so
// the world must outlive them.
class PhysicsWorld {
public:
    PhysicsWorld();
    explicit PhysicsWorld(const PhysicsWorldSettings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies ---------------------------------------------------------------------------------

    BodyId add_body(const BodySettings& settings);
    // Silently drops the body's trigger overlaps and contacts (no exit events). False if the id
    // names no body (already removed).
    bool remove_body(BodyId body);
    bool contains(BodyId body) const;
    std::size_t body_count() const;
    // Removed fixed bodies and trigger volumes leave the broadphase together, at the next step
    // or query, or now: after a whole scene's removals, so that their cost is paid then.
    void flush_removals();

    std::uint64_t user(BodyId body) const;
    // What the body is now: a dynamic body made kinematic reports kinematic.
    BodyType type(BodyId body) const;

    glm::vec3 position(BodyId body) const;
    glm::quat rotation(BodyId body) const;
    glm::mat4 transform(BodyId body) const;
    // Teleport: velocities are cleared, the body wakes, any pending move_kinematic is dropped.
    void set_position(BodyId body, const glm::vec3& position);
    void set_rotation(BodyId body, const glm::quat& rotation);
    void set_transform(BodyId body, const glm::vec3& position, const glm::quat& rotation);
    // Kinematic bodies only: glides there over the next step() (pushing dynamic bodies in the
    // way), arriving at its end.
    void move_kinematic(BodyId body, const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 linear_velocity(BodyId body) const;   // m/s
    glm::vec3 angular_velocity(BodyId body) const;  // rad/s
    // Dynamic bodies only; wakes the body.
    void set_linear_velocity(BodyId body, const glm::vec3& velocity);
    // Impulse in N·s at a world point; dynamic bodies only; wakes the body.
    void apply_impulse(BodyId body, const glm::vec3& impulse, const glm::vec3& world_point);
    // True once a dynamic body has come to rest and stopped simulating.
    bool is_sleeping(BodyId body) const;

    // A dynamic (or kinematic-created) body made kinematic holds still where it is (velocities
    // zeroed) and ignores gravity, forces and vehicle drive; `false` makes it dynamic again,
    // awake and at rest, with no jump. Making a body without mass dynamic, or a fixed body
    // kinematic, throws.
    void set_kinematic(BodyId body, bool kinematic);
    bool is_kinematic(BodyId body) const;

    // Off means absent: no contacts, no ray hits, no trigger reports, not simulated, not drawn
    // by the debug view. Switching off drops the body's overlaps silently; a body switched back
    // on inside a volume enters it again.
    void set_collider_enabled(BodyId body, bool enabled);
    bool collider_enabled(BodyId body) const;

    // Trigger volumes ------------------------------------------------------------------------

    TriggerId add_trigger(const TriggerSettings& settings);
    bool remove_trigger(TriggerId trigger);  // drops its overlaps silently
    bool contains(TriggerId trigger) const;
    std::uint64_t user(TriggerId trigger) const;
    glm::mat4 transform(TriggerId trigger) const;
    void set_trigger_transform(TriggerId trigger, const glm::vec3& position,
                               const glm::quat& rotation);
    // A volume switched off reports nothing (no exits for what was inside); switched back on,
    // every body inside enters again.
    void set_trigger_enabled(TriggerId trigger, bool enabled);
    bool trigger_enabled(TriggerId trigger) const;

    // Stepping -------------------------------------------------------------------------------

    // Advances `seconds` (>= 0) in equal substeps no longer than `substep` (> 0; 1/60 or 1/120),
    // at most max_substeps of them: beyond that the world runs max_substeps of `substep` and the
    // rest of the time is dropped (slow motion instead of a spiral). Equal inputs give equal
    // results.
    void step(float seconds, float substep);
    std::uint64_t substep_count() const;  // substeps run since creation

    // What the last step() found, in substep order; within a substep ordered by trigger id then
    // body id (their `index`). A body counts as inside once it penetrates the volume; overlaps
    // are tested at the start of each substep, so they trail the motion by one substep. A body
    // that enters two volumes gives two enters; one that enters and leaves within a step gives
    // both, in that order. Valid until the next step().
    const std::vector<TriggerEvent>& trigger_events() const;
    // Bodies starting and stopping touching (at least one of them dynamic), same order rules.
    const std::vector<ContactEvent>& contact_events() const;

    // Queries --------------------------------------------------------------------------------

    // First enabled collider (triggers are ignored) along the segment from..to, skipping
    // `ignore` (e.g. the car a camera follows).
    std::optional<RayHit> ray_cast(const glm::vec3& from, const glm::vec3& to,
                                   BodyId ignore = {}) const;
    // First enabled trigger volume along from..to that `accept(user)` takes (all, without one);
    // solid colliders are ignored. A segment that starts inside a volume does not hit it.
    std::optional<TriggerRayHit> ray_cast_triggers(
        const glm::vec3& from, const glm::vec3& to,
        const std::function<bool(std::uint64_t user)>& accept = {}) const;

    // Calls `visit(const DebugShape&)` for every primitive of every enabled collider and
    // trigger, bodies first, in id order.
    template <class Visit>
    void for_each_debug_shape(Visit&& visit) const {
        using Visitor = std::remove_reference_t<Visit>;
        visit_debug_shapes(const_cast<void*>(static_cast<const void*>(std::addressof(visit))),
                           [](void* context, const DebugShape& shape) {
                               (*static_cast<Visitor*>(context))(shape);
                           });
    }

private:
    friend struct physics_detail::Access;
    struct Impl;

    void visit_debug_shapes(void* context, void (*visit)(void*, const DebugShape&)) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
