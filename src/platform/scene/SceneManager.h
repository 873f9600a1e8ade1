#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Scene.h"

namespace qv {

class DebugLog;
class Engine;
class Scheduler;

// Handed to a scene builder. Work queued with add_step runs one step per frame when the scene is
// loaded asynchronously (so a loading screen can show progress), all at once otherwise.
class SceneBuild {
public:
    explicit SceneBuild(Scene& scene) : scene_(scene) {}
    Scene& scene() const { return scene_; }
    void add_step(std::function<void()> step) { steps_.push_back(std::move(step)); }

private:
    friend class SceneManager;
    Scene& scene_;
    std::vector<std::function<void()>> steps_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

// Progress of an asynchronous load, 0..1; done once the new scene has replaced the old one.
struct AsyncLoad {
    std::string scene;
    float progress = 0.0f;
    bool done = false;
};

// Scenes by name, the loaded scene, the objects that survive loads, look-ups, removals, and the
// lifecycle calls of every component (driven by Engine::frame in its fixed order).
class SceneManager {
public:
    SceneManager(Scheduler& scheduler, DebugLog& log);
    ~SceneManager();

    // The engine these scenes run in, which its components reach through their scene; null for
    // scenes run without one.
    void set_engine(Engine& engine) { engine_ = &engine; }
    Engine* engine() const { return engine_; }

    void register_scene(std::string name, SceneBuilder builder);
    bool has_scene(std::string_view name) const;
    std::vector<std::string> scene_names() const;

    // Immediate load: the scene is replaced at the end of the current frame. False (and a log
    // line) for an unknown name.
    bool load(std::string_view name);
    // Asynchronous load: built over the following frames, then swapped in at the end of a frame.
    std::shared_ptr<const AsyncLoad> load_async(std::string_view name);
    // Builds and enters a scene right now; used once at start-up, before the first frame.
    bool load_now(std::string_view name);
    bool load_pending() const { return pending_ != nullptr; }
    // Releases every scene, persistent objects included (before the engine's services go).
    void unload_all();
    // Progress 0..1 of the asynchronous load under way, or a negative number when there is none.
    float async_progress() const {
        return pending_ && pending_->async ? pending_->async->progress : -1.0f;
    }

    Scene& active() { return *active_; }
    const Scene& active() const { return *active_; }
    Scene& persistent() { return *persistent_; }

    // Keeps a root object (with its children) alive across loads.
    void make_persistent(GameObject& object);
    // Marks an object (with its children) for removal at the end of the frame.
    void destroy(GameObject& object);

    template <class T>
    T* find_first() const;
    template <class T>
    int count_active() const;
    GameObject* find_with_tag(std::string_view tag) const;
    GameObject* find(std::string_view name, bool include_inactive = false) const;

    // Lifecycle, in the order Engine::frame calls them.
    void run_awakes_and_starts();
    void run_updates();
    void run_late_updates();
    void end_of_frame();

    // Called right before a scene is replaced (the store checkpoints its log there).
    std::function<void()> before_scene_change;
    // Called once a whole scene's components are destroyed (a load replaced it, unload_all).
    std::function<void()> after_scene_release;

    void mark_lifecycle_dirty() { dirty_ = true; }

    // Objects moved through their transform, shown, hidden, switched, re-parented or marked for
    // removal since the last take_changed(); what changed for one object may have changed for
    // its children too. Each object is listed once, so the list stays within the objects alive.
    // The physics reads it instead of looking at every collider every step.
    void note_changed(GameObject& object);
    void take_changed(std::vector<GameObject*>& out);
    DebugLog& log() const { return log_; }

private:
    struct PendingLoad {
        std::string name;
        std::unique_ptr<Scene> staging;
        std::unique_ptr<SceneBuild> build;
        std::size_t steps_done = 0;
        std::shared_ptr<AsyncLoad> async;  // null for an immediate load
    };

    std::unique_ptr<PendingLoad> begin_load(std::string_view name);
    void advance_async();
    void enter(std::unique_ptr<Scene> scene);
    void flush_removals();
    void release(Scene& scene);
    template <class F>
    void for_each_live(F&& f) const;
    friend class Scene;
    void forget_changed(const Scene& scene);

    Engine* engine_ = nullptr;
    Scheduler& scheduler_;
    DebugLog& log_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<GameObject*> changed_;  // before the scenes: they drop their entries as they go
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<PendingLoad> pending_;
    std::vector<GameObject*> to_destroy_;
    bool dirty_ = true;
};

template <class F>
void SceneManager::for_each_live(F&& f) const {
    for (const Scene* s : {persistent_.get(), active_.get()}) {
        for (std::size_t i = 0; i < s->components_.size(); ++i) {
            Component* c = s->components_[i];
            if (!c->object().destroy_pending() && c->object().active_in_hierarchy()) {
                if (!f(c)) return;
            }
        }
    }
}

template <class T>
T* SceneManager::find_first() const {
    T* found = nullptr;
    for_each_live([&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
int SceneManager::count_active() const {
    int n = 0;
    for_each_live([&](Component* c) {
        if (dynamic_cast<T*>(c)) ++n;
        return true;
    });
    return n;
}

}  // namespace qv
