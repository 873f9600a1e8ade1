/*
 * Keeps an object's links to its parent, children, components and scene in step. Changes to the
 * active flag or parent mark the lifecycle dirty and list the object as changed, and attaching a
 * component enters it in the scene's per-frame lists.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace qv {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene),
      name_(std::move(name)),
      transform_(*this),
      children_(SceneAllocator<GameObject*>(*scene.memory_)),
      components_(SceneAllocator<Owned<Component>>(*scene.memory_)) {}

GameObject::~GameObject() = default;

bool GameObject::active_in_hierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->active_) return false;
    }
    return true;
}

void GameObject::set_active(bool active) {
    if (active_ == active) return;
    active_ = active;
    scene_->manager().mark_lifecycle_dirty();
    note_changed();
}

// The flag keeps the object from being listed twice, however often it changes meanwhile.
void GameObject::note_changed() {
    if (change_noted_) return;
    change_noted_ = true;
    scene_->manager().note_changed(*this);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    // Read before the parent changes, since the place in the world depends on it. Only position
    // and rotation are restored; with keep_world false the local values now apply under the new
    // parent.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        transform_.set_position(pos);
        transform_.set_rotation(rot);
    }
    scene_->manager().mark_lifecycle_dirty();
    note_changed();
}

SceneMemory& GameObject::memory() const {
    return *scene_->memory_;
}

void GameObject::attach(Component& c, bool has_update, bool has_late_update) {
    // Set first and on_attach called last, so that hook can already reach the scene and its
    // engine.
    c.object_ = this;
    c.has_update_ = has_update;
    c.has_late_update_ = has_late_update;
    scene_->components_.push_back(&c);
    if (has_update) scene_->updaters_.push_back(&c);
    if (has_late_update) scene_->late_updaters_.push_back(&c);
    if (c.role() != Component::Role::other) scene_->drawn_.push_back(&c);
    scene_->manager().mark_lifecycle_dirty();
    c.on_attach();
}

}  // namespace qv
