#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/time/Sequence.h"

namespace qv {

class GameObject;
class Transform;
class Engine;
class SettingsStore;
class GameClock;
class DebugLog;
class SceneManager;

// A behaviour on a scene object. The engine calls the hooks in a fixed order (see Engine::frame):
// awake once when the object is first active after creation, start once before the first update,
// update every frame, late_update after every update of the frame, trigger hooks after the physics
// step. Public operations without arguments are registered by name with bind(), so buttons,
// scheduled operations and the console can call them.
class Component {
public:
    // The kinds the drawing systems look for in every frame. The scene keeps those apart (see
    // Scene::drawn), so that a frame walks them without a cast of each of its components.
    enum class Role : std::uint8_t { other, mesh, camera, light, environment, widget };

    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Called inside GameObject::add, as the component joins its object and before any other
    // hook: where a component finds the systems of its scene's engine.
    virtual void on_attach() {}
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_trigger_enter(GameObject& /*other*/) {}
    virtual void on_trigger_exit(GameObject& /*other*/) {}
    virtual void on_destroy() {}

    GameObject& object() const { return *object_; }
    Transform& transform() const;

    Role role() const { return role_; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool active_and_enabled() const;
    bool started() const { return started_; }

    // Lower values start first within one scene start (the level controller must precede the
    // components that read what it sets up).
    int start_order = 0;

    // Calls the bound operation `name`; false when there is none.
    bool invoke(std::string_view name);

    // Runs one of this component's handlers. A throw is logged with the component's kind and
    // object name and disables the component, so one faulty component never stops the frame.
    // False when `fn` threw.
    template <class F>
    bool run_guarded(const char* hook, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            fail(hook, e.what());
        } catch (...) {
            fail(hook, "an unknown exception");
        }
        return false;
    }
    // "PlayGame on \"Menu\"": the component's class and its object, for log lines.
    std::string describe() const;

    // Lives exactly as long as the component; listeners hold it weakly (see Listeners.h).
    const std::shared_ptr<const void>& life();
    bool has_operation(std::string_view name) const;
    std::vector<std::string> operation_names() const;

protected:
    template <class T>
    void bind(std::string name, void (T::*fn)()) {
        operations_.emplace_back(std::move(name), [this, fn] { (static_cast<T*>(this)->*fn)(); });
    }

    // A class-wide operation bound by name, for buttons of the scene.
    void bind_static(std::string name, void (*fn)()) {
        operations_.emplace_back(std::move(name), [fn] { fn(); });
    }
    // The same for one that acts in the engine this component runs in.
    void bind_static(std::string name, void (*fn)(Engine&)) {
        operations_.emplace_back(std::move(name), [this, fn] { fn(engine()); });
    }

    // Starts a timed sequence owned by this component; it runs at once up to its first wait.
    // Several runs of one sequence may be alive together.
    void start_sequence(Sequence sequence);
    // Runs this component's own operation `name` after `seconds` of game time.
    void invoke_after(std::string name, double seconds);

    // The engine of the scene it is in; throws std::logic_error before it joins an object.
    Engine& engine() const;
    SettingsStore& store() const;
    GameClock& clock() const;
    DebugLog& log() const;
    SceneManager& scenes() const;

    // For the kinds of Role other than `other`.
    explicit Component(Role role) : role_(role) {}

private:
    friend class GameObject;
    void fail(const char* hook, const char* what);

    friend class SceneManager;
    friend class Scene;
    // A sequence waits on, and reports to, the engine of the component that owns it.
    friend struct Wait;
    friend struct Sequence::promise_type;

    GameObject* object_ = nullptr;
    Role role_ = Role::other;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool has_update_ = false;
    bool has_late_update_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
    std::shared_ptr<const void> life_;  // made on first use
};

}  // namespace qv
