/*
 * Ties a component to the scene and engine it runs in. State changes are flagged to the scene
 * manager, while a failing handler is logged and switches its component off. Engine services are
 * reached through object, scene and manager, so asking for them throws until the component is
 * attached. Timed sequences carry their owner in the promise, which is how a wait finds the clock
 * and scheduler.
 */
#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace qv {

Transform& Component::transform() const {
    return object_->transform();
}

// Before the component joins an object only the flag is stored; attaching marks the lifecycle
// dirty itself.
void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_) return;
    object_->scene().manager().mark_lifecycle_dirty();
    object_->note_changed();
}

bool Component::active_and_enabled() const {
    return enabled_ && object_ && !object_->destroy_pending() && object_->active_in_hierarchy();
}

// True means the name was found, even if the operation threw, because run_guarded absorbs the
// throw. Among duplicate names the first one bound runs.
bool Component::invoke(std::string_view name) {
    for (auto& [op, fn] : operations_) {
        if (op == name) {
            run_guarded(op.c_str(), fn);
            return true;
        }
    }
    return false;
}

std::string Component::describe() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string kind = status == 0 && demangled ? demangled : raw;
    std::free(demangled);
    // The class name alone: the game's classes are unique without their namespaces.
    const std::size_t scope = kind.substr(0, kind.find('<')).rfind("::");
    // The search for the last scope ends at the first '<', so template arguments keep theirs:
    // qv::Slot<qv::Item> becomes Slot<qv::Item>.
    if (scope != std::string::npos) kind.erase(0, scope + 2);
    return kind + " on \"" + (object_ ? object_->name() : std::string("?")) + "\"";
}

void Component::fail(const char* hook, const char* what) {
    enabled_ = false;
    if (object_) object_->scene().manager().mark_lifecycle_dirty();
    const std::string line =
        describe() + " failed in " + hook + ": " + what + "; the component is disabled";
    // One that fails before it joins an object belongs to no scene, whose log could tell.
    if (object_) object_->scene().manager().log().write(line);
}

// The char carries no meaning; only its ownership counts, since weak holders see it expire once
// the component is gone.
const std::shared_ptr<const void>& Component::life() {
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
}

bool Component::has_operation(std::string_view name) const {
    for (const auto& entry : operations_) {
        if (entry.first == name) return true;
    }
    return false;
}

std::vector<std::string> Component::operation_names() const {
    std::vector<std::string> names;
    for (const auto& entry : operations_) names.push_back(entry.first);
    return names;
}

void Component::start_sequence(Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    // Must be set before the first resume, because both a wait and a throwing step read the owner.
    h.promise().owner = this;
    h.resume();
    // release() gave up ownership, so a sequence that finished without waiting is destroyed here.
    // One that stopped at a Wait has already handed its handle to the scheduler.
    if (h.done()) h.destroy();
}

void Component::invoke_after(std::string name, double seconds) {
    GameClock& c = clock();
    engine().scheduler().add_operation(c.now_ticks() + GameClock::to_ticks(seconds), this,
                                       std::move(name));
}

Engine& Component::engine() const {
    // Its scene's engine: a component knows it once it has joined its object (on_attach on).
    Engine* e = object_ ? object_->scene().manager().engine() : nullptr;
    if (!e) throw std::logic_error(describe() + " is in no engine's scene yet");
    return *e;
}
SettingsStore& Component::store() const {
    return engine().store();
}
GameClock& Component::clock() const {
    return engine().clock();
}
DebugLog& Component::log() const {
    return engine().log();
}
SceneManager& Component::scenes() const {
    return engine().scenes();
}

void Sequence::promise_type::unhandled_exception() {
    // A failing step ends its sequence; the game goes on.
    try {
        // Rethrows the exception in flight so the handlers can sort it by type. Unlike
        // run_guarded, this leaves the owner enabled.
        throw;
    } catch (const std::exception& e) {
        owner->log().write(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
        owner->log().write("timed sequence failed");
    }
}

// The deadline counts from the clock's tick at the moment of suspension, not from the start of the
// sequence.
void Wait::await_suspend(Sequence::Handle handle) const {
    Engine& e = handle.promise().owner->engine();
    e.scheduler().add_wait(e.clock().now_ticks() + GameClock::to_ticks(seconds),
                           handle.promise().owner, handle);
}

}  // namespace qv
