/*
 * Keeps a slot table that ties scene objects to bodies and triggers in the physics world, and
 * drives that world one fixed step at a time. Colliders and actors share the table; a 64-bit user
 * value names a slot and its generation, goes into the world and comes back in events. A step
 * pulls scene changes in, runs the before hooks, steps the world, runs the after hooks, writes
 * awake dynamic bodies back, then delivers trigger events. A collider's entry remembers its last
 * synchronised pose, which tells a move by the game from one by the simulation.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <climits>

#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"

namespace qv {

namespace {

glm::mat4 pose_of(const GameObject& o, const glm::vec3& center) {
    const Transform& t = o.transform();
    return glm::translate(glm::mat4(1.0f), t.position() + t.rotation() * center) *
           glm::mat4_cast(t.rotation());
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
    engine_.add_system(*this);
}

PhysicsSystem::~PhysicsSystem() {
    engine_.remove_system(*this);
    for (std::uint32_t slot : actors_) {
        if (entries_[slot].detach) entries_[slot].detach();
    }
}


std::uint64_t PhysicsSystem::claim(Entry entry) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    // Moving `entry` in would overwrite the slot's generation, so it is carried over first. Slot 3
    // at generation 2 gives the user value (2 << 32) | 3 = 8589934595.
    entry.generation = entries_[slot].generation;
    entry.used = true;
    entries_[slot] = std::move(entry);
    return (std::uint64_t{entries_[slot].generation} << 32) | slot;
}

void PhysicsSystem::release(std::uint32_t slot) {
    // Field by field: a level that goes frees tens of thousands of slots, and building and
    // moving a whole Entry (three std::function among them) for each showed in its unload.
    Entry& e = entries_[slot];
    // Makes the user value last handed out for this slot stale. Wrapping skips 0, so a user value
    // of 0 never matches an entry.
    e.generation = e.generation == UINT32_MAX ? 1 : e.generation + 1;
    e.used = false;
    e.object = nullptr;
    e.collider = nullptr;
    e.body = {};
    e.trigger = {};
    e.live = false;
    e.mover = kNone;
    if (e.before) e.before = nullptr;
    if (e.after) e.after = nullptr;
    if (e.detach) e.detach = nullptr;
    free_.push_back(slot);
}

PhysicsSystem::Entry* PhysicsSystem::entry_of(std::uint64_t user) {
    const auto slot = static_cast<std::uint32_t>(user);
    const auto generation = static_cast<std::uint32_t>(user >> 32);
    if (slot >= entries_.size()) return nullptr;
    Entry& e = entries_[slot];
    return e.used && e.generation == generation ? &e : nullptr;
}

const PhysicsSystem::Entry* PhysicsSystem::entry_of(std::uint64_t user) const {
    return const_cast<PhysicsSystem*>(this)->entry_of(user);
}

std::uint64_t PhysicsSystem::add_actor(GameObject& object, std::function<void(float)> before,
                                       std::function<void()> after, std::function<void()> detach) {
    Entry e;
    e.object = &object;
    e.before = std::move(before);
    e.after = std::move(after);
    e.detach = std::move(detach);
    const std::uint64_t user = claim(std::move(e));
    actors_.push_back(static_cast<std::uint32_t>(user));
    return user;
}

void PhysicsSystem::remove_actor(std::uint64_t user) {
    Entry* e = entry_of(user);
    // Collider entries are refused here: they also hold a body or trigger, and perhaps a place in
    // movers_, which remove() clears.
    if (!e || e->collider) return;
    const auto slot = static_cast<std::uint32_t>(user);
    std::erase(actors_, slot);  // a handful of cars: a search is fine
    release(slot);
}

void PhysicsSystem::add(Collider& c) {
    if (c.physics_ == this && entry_of(c.user_)) return;
    Entry e;
    e.object = &c.object();
    e.collider = &c;
    const glm::mat4 pose = pose_of(c.object(), c.center);
    const glm::vec3 pos(pose[3]);
    const glm::quat rot = c.object().transform().rotation();
    // The user value is known only once the entry has a slot; the world wants it up front.
    const std::uint64_t user = claim(Entry{});
    try {
        if (c.is_trigger) {
            TriggerSettings s;
            s.shape = c.shape();
            s.position = pos;
            s.rotation = rot;
            s.user = user;
            e.trigger = world_.add_trigger(s);
        } else {
            BodySettings s;
            s.type = c.body;
            ShapePart part;
            part.shape = c.shape();
            s.parts.push_back(part);
            s.position = pos;
            s.rotation = rot;
            // A dynamic body needs a mass above zero, so the collider's default of 0 becomes 0.1
            // kg.
            s.mass = c.body == BodyType::dynamic ? std::max(c.mass, 0.1f) : c.mass;
            s.user = user;
            e.body = world_.add_body(s);
        }
    } catch (const std::exception& ex) {
        // A collider the world cannot take (a zero size, say) is left out; the game goes on.
        release(static_cast<std::uint32_t>(user));
        engine_.log().write("collider on '" + c.object().name() + "' left out: " + ex.what());
        return;
    }
    e.last = pose;
    e.live = true;
    const auto slot = static_cast<std::uint32_t>(user);
    // A trigger has no body, so it stays out of movers_ whatever the collider's `body` says;
    // sync_changed() looks after it.
    if (e.body.valid() && c.body != BodyType::fixed) {
        e.mover = movers_.size();
        movers_.push_back(slot);
    }
    // `e` began with the default generation 1; on a reused slot that would no longer match the
    // user value the world already holds.
    e.generation = entries_[slot].generation;
    e.used = true;
    entries_[slot] = std::move(e);
    c.physics_ = this;
    c.user_ = user;
    // Switched off already (the component disabled while its scene was built, say).
    if (!c.active_and_enabled()) sync_before(entries_[slot]);
}

void PhysicsSystem::remove(Collider& c) {
    if (c.physics_ != this) return;
    Entry* e = entry_of(c.user_);
    c.physics_ = nullptr;
    c.user_ = 0;
    if (!e || e->collider != &c) return;
    if (e->trigger.valid()) world_.remove_trigger(e->trigger);
    if (e->body.valid()) world_.remove_body(e->body);
    if (e->mover != kNone) {
        // The last mover fills the gap, so no search is needed: with movers_ {4, 7, 9}, removing
        // slot 4 leaves {9, 7}, and entry 9 now records place 0.
        const std::uint32_t last = movers_.back();
        movers_[e->mover] = last;
        entries_[last].mover = e->mover;
        movers_.pop_back();
    }
    release(static_cast<std::uint32_t>(e - entries_.data()));
}

// Gives an invalid id for a trigger, and for a collider this system does not hold, so callers
// check valid() first.
BodyId PhysicsSystem::body_of(const Collider& c) const {
    if (c.physics_ != this) return {};
    const Entry* e = entry_of(c.user_);
    return e && e->collider == &c ? e->body : BodyId{};
}

GameObject* PhysicsSystem::object_of(std::uint64_t user) const {
    const Entry* e = entry_of(user);
    return e ? e->object : nullptr;
}

void PhysicsSystem::sync_before(Entry& e) {
    Collider& c = *e.collider;
    const bool live = c.active_and_enabled();
    if (live != e.live) {
        if (e.trigger.valid()) world_.set_trigger_enabled(e.trigger, live);
        if (e.body.valid()) world_.set_collider_enabled(e.body, live);
        e.live = live;
    }
    // A move made while switched off is not lost: `last` keeps the old pose, so the difference
    // shows at the first sync after it is live again.
    if (!live) return;
    const glm::mat4 pose = pose_of(c.object(), c.center);
    if (pose == e.last) return;
    // The game moved the object: carry the move into the world.
    const glm::vec3 pos(pose[3]);
    const glm::quat rot = c.object().transform().rotation();
    // The body's type is asked of the world, because Rigidbody::set_kinematic() changes it there
    // and leaves the collider's `body` as it was.
    if (e.trigger.valid()) {
        world_.set_trigger_transform(e.trigger, pos, rot);
    } else if (world_.type(e.body) == BodyType::kinematic) {
        world_.move_kinematic(e.body, pos, rot);
    } else {
        world_.set_transform(e.body, pos, rot);
    }
    e.last = pose;
}

// Fixed colliders and volumes under the objects the scene saw change: moved, switched on or off,
// re-parented or going. Movers are synchronised every step anyway.
void PhysicsSystem::sync_changed() {
    engine_.scenes().take_changed(changed_);
    for (GameObject* root : changed_) {
        // Walks the whole subtree with an explicit stack, since moving or switching a parent
        // affects the colliders below it. An object reached twice does no harm: the second sync
        // finds nothing changed.
        walk_.assign(1, root);
        while (!walk_.empty()) {
            GameObject* o = walk_.back();
            walk_.pop_back();
            for (const auto& comp : o->components()) {
                auto* c = dynamic_cast<Collider*>(comp.get());
                if (!c || c->physics_ != this) continue;
                Entry* e = entry_of(c->user_);
                if (e && e->collider == c && e->mover == kNone) sync_before(*e);
            }
            walk_.insert(walk_.end(), o->children().begin(), o->children().end());
        }
    }
    changed_.clear();
}

void PhysicsSystem::fixed_step(double seconds) {
    const float dt = static_cast<float>(seconds);
    sync_changed();
    for (std::size_t i = 0; i < movers_.size(); ++i) sync_before(entries_[movers_[i]]);
    for (std::size_t i = 0; i < actors_.size(); ++i) {
        if (entries_[actors_[i]].before) entries_[actors_[i]].before(dt);
    }
    world_.step(dt, kSubstep);
    for (std::size_t i = 0; i < actors_.size(); ++i) {
        if (entries_[actors_[i]].after) entries_[actors_[i]].after();
    }
    for (std::size_t i = 0; i < movers_.size(); ++i) {
        Entry& e = entries_[movers_[i]];
        if (e.live && world_.type(e.body) == BodyType::dynamic && !world_.is_sleeping(e.body)) {
            Transform& t = e.object->transform();
            // Rotation goes first because the position uses it. The body sits `center` away from
            // the object's origin, so that offset is taken off: with center (0, 0.5, 0) and an
            // upright body at height 0.5, the object lands at height 0.
            t.set_rotation(world_.rotation(e.body));
            t.set_position(world_.position(e.body) - t.rotation() * e.collider->center);
            // Recomputed from the transform just written, so the next sync_before() compares equal
            // and does not send the simulation's own move back as a teleport.
            e.last = pose_of(*e.object, e.collider->center);
        }
    }
    // Runs last, so handlers see the objects where this step left them.
    deliver_events();
}

void PhysicsSystem::deliver_events() {
    // A copy (reused between steps): a handler may switch colliders, which must not disturb the
    // list being delivered.
    events_ = world_.trigger_events();
    const std::vector<TriggerEvent>& events = events_;
    for (const TriggerEvent& ev : events) {
        GameObject* trigger = object_of(ev.trigger_user);
        GameObject* other = object_of(ev.other_user);
        // Looked up for each event: if an earlier handler removed a collider, its stale user value
        // yields null and the event is dropped.
        if (!trigger || !other) continue;
        for (const auto& comp : trigger->components()) {
            if (!comp->active_and_enabled()) continue;
            Component& c = *comp;
            if (ev.phase == OverlapPhase::enter) {
                c.run_guarded("on_trigger_enter", [&] { c.on_trigger_enter(*other); });
            } else {
                c.run_guarded("on_trigger_exit", [&] { c.on_trigger_exit(*other); });
            }
        }
    }
}

}  // namespace qv
