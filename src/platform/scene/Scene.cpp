/*
 * Creates, finds and tears down the objects of one scene, whose storage comes from a SceneMemory
 * that can outlast the scene.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/SceneManager.h"

namespace qv {

Scene::Scene(SceneManager& manager, std::string name) : manager_(manager), name_(std::move(name)) {}

// The manager's changed list and the component lists hold plain pointers, so they are emptied
// before the objects die. The memory is let go last.
Scene::~Scene() {
    // Children before parents is not needed: objects hold no owning links to each other.
    manager_.forget_changed(*this);
    updaters_.clear();
    late_updaters_.clear();
    drawn_.clear();
    components_.clear();
    objects_.clear();
    memory_->abandon();
}

void Scene::renew_memory() {
    if (memory_->live() == 0) {
        memory_->release();
        return;
    }
    memory_->abandon();
    memory_ = new SceneMemory;
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    objects_.push_back(make_owned<GameObject>(*memory_, *this, std::move(name)));
    GameObject& obj = *objects_.back();
    // The new object has no place to keep yet, so its local transform counts from the parent.
    if (parent) obj.set_parent(parent, false);
    manager_.mark_lifecycle_dirty();
    return obj;
}

GameObject* Scene::find(std::string_view name, bool include_inactive) const {
    for (const auto& o : objects_) {
        if (o->name() == name && !o->destroy_pending() &&
            (include_inactive || o->active_in_hierarchy())) {
            return o.get();
        }
    }
    return nullptr;
}

}  // namespace qv
