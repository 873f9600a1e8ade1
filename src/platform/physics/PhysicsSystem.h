#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/app/System.h"
#include "platform/physics/PhysicsWorld.h"

namespace qv {

class Engine;
class Collider;
class GameObject;

// Mirrors the scene's colliders into the physics world and runs it in fixed steps. Before each
// step it takes what the game moved or switched; after it, it writes dynamic bodies back and
// hands the trigger events of the step to the trigger objects' components (never from inside
// the physics library's callbacks).
class PhysicsSystem : public System {
public:
    static constexpr float kSubstep = 1.0f / 120.0f;  // seconds: the vehicle wants fine steps

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    static PhysicsSystem* current();

    PhysicsWorld& world() { return world_; }
    void fixed_step(double seconds) override;

    // Objects whose bodies the system does not own (the cars) join through these: the hooks
    // run before and after every step, and events name `object` for `user`.
    // `detach` runs if the system goes first: the actor must let go of the world then.
    std::uint64_t add_actor(GameObject& object, std::function<void(float)> before_step,
                            std::function<void()> after_step, std::function<void()> detach);
    void remove_actor(std::uint64_t user);

    void add(Collider& collider);
    void remove(Collider& collider);
    BodyId body_of(const Collider& collider) const;

    GameObject* object_of(std::uint64_t user) const;

private:
    struct Entry {
        GameObject* object = nullptr;
        Collider* collider = nullptr;
        BodyId body;
        TriggerId trigger;
        glm::mat4 last{0.0f};  // the pose last synchronised, to see when the game moved it
        bool live = false;
        std::function<void(float)> before;
        std::function<void()> after;
        std::function<void()> detach;
    };
    void sync_before(Entry& e);
    void deliver_events();

    Engine& engine_;
    PhysicsWorld world_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::uint64_t> order_;  // creation order, so every step runs the same way
    std::uint64_t next_user_ = 1;
    std::vector<TriggerEvent> events_;
};

}  // namespace qv
