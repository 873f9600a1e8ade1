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
//
// A step costs what moves, not what exists: dynamic and kinematic colliders are looked at every
// step, actors run their hooks, and fixed colliders and trigger volumes only when the scene says
// their object (or one above it) moved or was switched (SceneManager::take_changed). Adding and
// removing a collider take constant time.
class PhysicsSystem : public System {
public:
    static constexpr float kSubstep = 1.0f / 120.0f;  // seconds: the vehicle wants fine steps

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    SystemOrder order() const override { return SystemOrder::physics; }

    PhysicsWorld& world() { return world_; }
    void fixed_step(double seconds) override;
    void scene_released() override { world_.flush_removals(); }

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
        std::uint32_t generation = 1;  // part of the user value; bumped when the slot is freed
        bool used = false;
        GameObject* object = nullptr;
        Collider* collider = nullptr;
        BodyId body;
        TriggerId trigger;
        glm::mat4 last{0.0f};  // the pose last synchronised, to see when the game moved it
        bool live = false;
        std::size_t mover = kNone;  // place in movers_, for colliders looked at every step
        std::function<void(float)> before;
        std::function<void()> after;
        std::function<void()> detach;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::uint64_t claim(Entry entry);
    void release(std::uint32_t slot);
    Entry* entry_of(std::uint64_t user);
    const Entry* entry_of(std::uint64_t user) const;
    void sync_changed();
    void sync_before(Entry& e);
    void deliver_events();

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Entry> entries_;         // slots; a user value names slot and generation
    std::vector<std::uint32_t> free_;    // slots to reuse
    std::vector<std::uint32_t> movers_;  // dynamic and kinematic colliders
    std::vector<std::uint32_t> actors_;  // in the order they joined, so every step runs the same
    std::vector<GameObject*> changed_;   // reused between steps
    std::vector<GameObject*> walk_;
    std::vector<TriggerEvent> events_;
};

}  // namespace qv
