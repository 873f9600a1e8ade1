#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"

namespace qv {

namespace {

PhysicsSystem* g_current = nullptr;

glm::mat4 pose_of(const GameObject& o, const glm::vec3& center) {
    const Transform& t = o.transform();
    return glm::translate(glm::mat4(1.0f), t.position() + t.rotation() * center) *
           glm::mat4_cast(t.rotation());
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
    g_current = this;
    engine_.add_system(*this);
}

PhysicsSystem::~PhysicsSystem() {
    engine_.remove_system(*this);
    for (auto& [user, e] : entries_) {
        if (e.detach) e.detach();
    }
    if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::current() {
    return g_current;
}

std::uint64_t PhysicsSystem::add_actor(GameObject& object, std::function<void(float)> before,
                                       std::function<void()> after, std::function<void()> detach) {
    const std::uint64_t user = next_user_++;
    Entry e;
    e.object = &object;
    e.before = std::move(before);
    e.after = std::move(after);
    e.detach = std::move(detach);
    entries_[user] = std::move(e);
    order_.push_back(user);
    return user;
}

void PhysicsSystem::remove_actor(std::uint64_t user) {
    entries_.erase(user);
    order_.erase(std::remove(order_.begin(), order_.end(), user), order_.end());
}

void PhysicsSystem::add(Collider& c) {
    const std::uint64_t user = next_user_++;
    Entry e;
    e.object = &c.object();
    e.collider = &c;
    const glm::mat4 pose = pose_of(c.object(), c.center);
    const glm::vec3 pos(pose[3]);
    const glm::quat rot = c.object().transform().rotation();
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
            s.mass = c.body == BodyType::dynamic ? std::max(c.mass, 0.1f) : c.mass;
            s.user = user;
            e.body = world_.add_body(s);
        }
    } catch (const std::exception& ex) {
        // A collider the world cannot take (a zero size, say) is left out; the game goes on.
        engine_.log().write("collider on '" + c.object().name() + "' left out: " + ex.what());
        return;
    }
    e.last = pose;
    e.live = true;
    entries_[user] = std::move(e);
    order_.push_back(user);
}

void PhysicsSystem::remove(Collider& c) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->second.collider != &c) continue;
        if (it->second.trigger.valid()) world_.remove_trigger(it->second.trigger);
        if (it->second.body.valid()) world_.remove_body(it->second.body);
        order_.erase(std::remove(order_.begin(), order_.end(), it->first), order_.end());
        entries_.erase(it);
        return;
    }
}

BodyId PhysicsSystem::body_of(const Collider& c) const {
    for (const auto& [user, e] : entries_) {
        if (e.collider == &c) return e.body;
    }
    return {};
}

GameObject* PhysicsSystem::object_of(std::uint64_t user) const {
    auto it = entries_.find(user);
    return it == entries_.end() ? nullptr : it->second.object;
}

void PhysicsSystem::sync_before(Entry& e) {
    Collider& c = *e.collider;
    const bool live = c.active_and_enabled();
    if (live != e.live) {
        if (e.trigger.valid()) world_.set_trigger_enabled(e.trigger, live);
        if (e.body.valid()) world_.set_collider_enabled(e.body, live);
        e.live = live;
    }
    if (!live) return;
    const glm::mat4 pose = pose_of(c.object(), c.center);
    if (pose == e.last) return;
    // The game moved the object: carry the move into the world.
    const glm::vec3 pos(pose[3]);
    const glm::quat rot = c.object().transform().rotation();
    if (e.trigger.valid()) {
        world_.set_trigger_transform(e.trigger, pos, rot);
    } else if (world_.type(e.body) == BodyType::kinematic) {
        world_.move_kinematic(e.body, pos, rot);
    } else {
        world_.set_transform(e.body, pos, rot);
    }
    e.last = pose;
}

void PhysicsSystem::fixed_step(double seconds) {
    const float dt = static_cast<float>(seconds);
    for (std::uint64_t user : order_) {
        Entry& e = entries_[user];
        if (e.collider) {
            sync_before(e);
        } else if (e.before) {
            e.before(dt);
        }
    }
    world_.step(dt, kSubstep);
    for (std::uint64_t user : order_) {
        Entry& e = entries_[user];
        if (!e.collider) {
            if (e.after) e.after();
            continue;
        }
        if (e.body.valid() && e.live && world_.type(e.body) == BodyType::dynamic) {
            Transform& t = e.object->transform();
            t.set_rotation(world_.rotation(e.body));
            t.set_position(world_.position(e.body) - t.rotation() * e.collider->center);
            e.last = pose_of(*e.object, e.collider->center);
        }
    }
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
