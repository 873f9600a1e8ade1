#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneMemory.h"
#include "platform/scene/Transform.h"

namespace qv {

class Scene;

// An element of a scene: a name, a tag, an own active flag, a transform under an optional
// parent, and components. Objects are created by their scene and removed at the end of a frame.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    std::string tag;

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Re-parents the object; by default it keeps its place in the world.
    void set_parent(GameObject* parent, bool keep_world = true);
    const SceneVector<GameObject*>& children() const { return children_; }

    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;
    template <class T>
    std::vector<T*> get_all() const;
    const SceneVector<Owned<Component>>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    bool destroy_pending() const { return destroy_pending_; }

    // Tells the scene this object changed place or state (see SceneManager::take_changed).
    void note_changed();

private:
    friend class Scene;
    friend class SceneManager;
    void attach(Component& c, bool has_update, bool has_late_update);
    SceneMemory& memory() const;  // of the scene it is in now

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool destroy_pending_ = false;
    bool change_noted_ = false;  // listed in SceneManager's changed objects
    Transform transform_;
    GameObject* parent_ = nullptr;
    SceneVector<GameObject*> children_;
    SceneVector<Owned<Component>> components_;
};

// Shows or hides an object the scene may have left unassigned; a missing one is skipped.
inline void set_active(GameObject* object, bool active) {
    if (object) object->set_active(active);
}

// Entry `index` of a list the scene set-up fills in, or null when the list is too short.
template <class T>
T* entry(const std::vector<T*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

// A reference the scene set-up was expected to fill in but did not.
struct MissingReference : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// For steps that stop at the first missing reference (and whose caller catches it).
template <class T>
T& require(T* ref, const char* what) {
    if (!ref) throw MissingReference(std::string(what) + " is not assigned");
    return *ref;
}

template <class T, class... Args>
T& GameObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from qv::Component");
    auto owned = make_owned<Component, T>(memory(), std::forward<Args>(args)...);
    T& ref = static_cast<T&>(*owned);
    components_.push_back(std::move(owned));
    // Only components that override a per-frame hook are visited every frame.
    constexpr bool has_update = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    constexpr bool has_late = !std::is_same_v<decltype(&T::late_update), void (Component::*)()>;
    attach(ref, has_update, has_late);
    return ref;
}

template <class T>
T* GameObject::get() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_all() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

}  // namespace qv
