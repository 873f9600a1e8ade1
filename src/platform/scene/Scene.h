#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneMemory.h"

namespace qv {

class SceneManager;

// One loaded scene: the objects its builder made (flat, in creation order, parents before
// children) and their components in creation order, which is the order of the per-frame calls.
class Scene {
public:
    Scene(SceneManager& manager, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    SceneManager& manager() const { return manager_; }

    GameObject& create(std::string name, GameObject* parent = nullptr);

    const std::vector<Owned<GameObject>>& objects() const { return objects_; }
    const std::vector<Component*>& components() const { return components_; }
    // Those of them whose role is not Role::other (meshes, cameras, lights, environments,
    // widgets), in the same order: what a drawing system walks each frame.
    const std::vector<Component*>& drawn() const { return drawn_; }

    // First object of that name, searching inactive ones too when asked.
    GameObject* find(std::string_view name, bool include_inactive = false) const;

private:
    friend class GameObject;
    friend class SceneManager;

    // After every object has gone: the memory starts afresh, or, while objects made here live
    // on in another scene, is left to them and the scene takes new memory.
    void renew_memory();

    SceneManager& manager_;
    std::string name_;
    SceneMemory* memory_ = new SceneMemory;  // see SceneMemory::abandon
    std::vector<Owned<GameObject>> objects_;
    std::vector<Component*> components_;
    // The components with a per-frame hook, in the same order: a frame visits only these.
    std::vector<Component*> updaters_;
    std::vector<Component*> late_updaters_;
    std::vector<Component*> drawn_;
};

}  // namespace qv
