/*
 * Keeps two scenes, a persistent one and a replaceable active one, and drives the lifecycle calls
 * of their components. A load runs the registered builder on a staging scene in begin_load() and
 * finishes in enter(), which releases the old scene and wakes the new one. load() and load_async()
 * leave their request in pending_, where end_of_frame() picks it up after the marked objects are
 * removed. The change, removal and component lists hold raw pointers, so entries must leave them
 * before their objects are freed.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/app/DebugLog.h"
#include "platform/time/Scheduler.h"

namespace qv {

// Persistent objects live in a scene of their own that is never replaced.
constexpr const char* kPersistentSceneName = "(persistent)";

SceneManager::SceneManager(Scheduler& scheduler, DebugLog& log)
    : scheduler_(scheduler),
      log_(log),
      persistent_(std::make_unique<Scene>(*this, kPersistentSceneName)),
      active_(std::make_unique<Scene>(*this, "")) {}

SceneManager::~SceneManager() {
    after_scene_release = nullptr;  // the engine's systems may be gone already
    pending_.reset();
    release(*active_);
    release(*persistent_);
}

// The active scene goes first, so its on_destroy hooks still find persistent objects alive. Both
// scenes stay in place, emptied, so the destructor can release them again.
void SceneManager::unload_all() {
    pending_.reset();
    release(*active_);
    release(*persistent_);
}

void SceneManager::register_scene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::has_scene(std::string_view name) const {
    return builders_.count(name) > 0;
}

std::vector<std::string> SceneManager::scene_names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    return names;
}

std::unique_ptr<SceneManager::PendingLoad> SceneManager::begin_load(std::string_view name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        log_.write("cannot load unknown scene \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto p = std::make_unique<PendingLoad>();
    p->name = std::string(name);
    p->staging = std::make_unique<Scene>(*this, p->name);
    p->build = std::make_unique<SceneBuild>(*p->staging);
    // The builder runs at once, while the old scene is still active; only the work it queues with
    // add_step() is left for later.
    it->second(*p->build);
    return p;
}

bool SceneManager::load(std::string_view name) {
    if (!has_scene(name)) {
        log_.write("cannot load unknown scene \"" + std::string(name) + "\"");
        return false;
    }
    // The build itself waits for the end of the frame, so the old scene finishes this frame.
    pending_ = std::make_unique<PendingLoad>();
    // Only the name is kept, and the null async marks the load as immediate for end_of_frame(). A
    // request still pending is dropped: its AsyncLoad, if it had one, never reaches done.
    pending_->name = std::string(name);
    return true;
}

std::shared_ptr<const AsyncLoad> SceneManager::load_async(std::string_view name) {
    auto p = begin_load(name);
    if (!p) return nullptr;
    p->async = std::make_shared<AsyncLoad>();
    p->async->scene = p->name;
    const std::size_t total = p->build->steps_.size() + 1;
    // The load counts as its steps plus two parts, the builder that has just run and the final
    // swap. With 3 steps progress starts at 1/5, stands at 4/5 after the last step, and becomes 1
    // at the fourth frame end.
    p->async->progress = 1.0f / static_cast<float>(total + 1);
    pending_ = std::move(p);
    return pending_->async;
}

bool SceneManager::load_now(std::string_view name) {
    auto p = begin_load(name);
    if (!p) return false;
    for (auto& step : p->build->steps_) step();
    enter(std::move(p->staging));
    return true;
}

void SceneManager::advance_async() {
    PendingLoad& p = *pending_;
    const std::size_t total = p.build->steps_.size();
    if (p.steps_done < total) {
        p.build->steps_[p.steps_done++]();
        p.async->progress = static_cast<float>(p.steps_done + 1) / static_cast<float>(total + 2);
        return;
    }
    // p dies with pending_, so what is still needed is taken out first. Clearing pending_ before
    // enter() keeps a load requested by an awake hook from being wiped afterwards.
    auto async = p.async;
    auto staging = std::move(p.staging);
    pending_.reset();
    enter(std::move(staging));
    async->progress = 1.0f;
    async->done = true;
}

void SceneManager::enter(std::unique_ptr<Scene> scene) {
    if (before_scene_change) before_scene_change();
    release(*active_);
    active_ = std::move(scene);
    dirty_ = true;
    // Creation hooks of the new scene run now, before any start of the next frame.
    for (std::size_t i = 0; i < active_->components_.size(); ++i) {
        Component* c = active_->components_[i];
        // Components on inactive objects are passed over; run_awakes_and_starts() wakes them once
        // a pass finds their object active.
        if (!c->awoken_ && c->object().active_in_hierarchy()) {
            c->awoken_ = true;
            c->run_guarded("awake", [c] { c->awake(); });
        }
    }
}

void SceneManager::release(Scene& scene) {
    // Hooks run over the complete scene before anything is freed, so an on_destroy may still look
    // at the scene's other objects.
    for (Component* c : scene.components_) {
        c->run_guarded("on_destroy", [c] { c->on_destroy(); });
        scheduler_.cancel_owner(c);
        c->life_.reset();  // its listeners are dropped with its timers
    }
    // Purged after the hooks, since a hook may itself mark objects for removal or note a change.
    // An entry left behind would point to a freed object at the next flush_removals().
    to_destroy_.erase(std::remove_if(to_destroy_.begin(), to_destroy_.end(),
                                     [&](GameObject* o) { return &o->scene() == &scene; }),
                      to_destroy_.end());
    forget_changed(scene);
    scene.updaters_.clear();
    scene.late_updaters_.clear();
    scene.drawn_.clear();
    scene.components_.clear();
    // The scene goes as a whole: its memory's blocks go together after the last destructor.
    scene.memory_->set_wholesale(true);
    scene.objects_.clear();
    // Objects moved out by make_persistent() may still have allocations in this memory, and those
    // go back to the pools one by one from now on.
    scene.memory_->set_wholesale(false);
    scene.renew_memory();
    if (after_scene_release) after_scene_release();
}

void SceneManager::note_changed(GameObject& object) {
    changed_.push_back(&object);
}

void SceneManager::take_changed(std::vector<GameObject*>& out) {
    out.swap(changed_);
    changed_.clear();
    for (GameObject* o : out) o->change_noted_ = false;
}

// Has to run while the objects exist: it reads the scene of each, and take_changed() would write
// to a freed object if an entry stayed.
void SceneManager::forget_changed(const Scene& scene) {
    std::erase_if(changed_, [&](GameObject* o) { return &o->scene() == &scene; });
}

void SceneManager::make_persistent(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene& from = root->scene();
    if (&from == persistent_.get()) return;

    std::vector<GameObject*> moving;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        moving.push_back(o);
        for (GameObject* child : o->children()) stack.push_back(child);
    }
    auto is_moving = [&](const GameObject* o) {
        return std::find(moving.begin(), moving.end(), o) != moving.end();
    };
    for (auto& owned : from.objects_) {
        if (owned && is_moving(owned.get())) {
            // Only ownership moves: the object keeps its address, so the parent, child and
            // component pointers stay valid. The move leaves a null slot in the old list, which
            // the erase below removes.
            owned->scene_ = persistent_.get();
            persistent_->objects_.push_back(std::move(owned));
        }
    }
    from.objects_.erase(std::remove(from.objects_.begin(), from.objects_.end(), nullptr),
                        from.objects_.end());
    auto move_listed = [&](std::vector<Component*>& from_list, std::vector<Component*>& to_list) {
        for (Component* c : from_list) {
            if (is_moving(&c->object())) to_list.push_back(c);
        }
        std::erase_if(from_list, [&](Component* c) { return is_moving(&c->object()); });
    };
    move_listed(from.components_, persistent_->components_);
    move_listed(from.updaters_, persistent_->updaters_);
    move_listed(from.late_updaters_, persistent_->late_updaters_);
    move_listed(from.drawn_, persistent_->drawn_);
}

void SceneManager::destroy(GameObject& object) {
    // Keeps an object from being listed twice, for example when a child is destroyed first and its
    // parent after it.
    if (object.destroy_pending_) return;
    object.destroy_pending_ = true;
    object.note_changed();
    to_destroy_.push_back(&object);
    for (GameObject* child : object.children()) destroy(*child);
}

// Searches the persistent scene first, whereas find() starts with the active one, so the two
// differ in which scene wins when both hold a match.
GameObject* SceneManager::find_with_tag(std::string_view tag) const {
    for (const Scene* s : {persistent_.get(), active_.get()}) {
        for (const auto& o : s->objects_) {
            if (o->tag == tag && !o->destroy_pending() && o->active_in_hierarchy()) return o.get();
        }
    }
    return nullptr;
}

GameObject* SceneManager::find(std::string_view name, bool include_inactive) const {
    if (GameObject* o = active_->find(name, include_inactive)) return o;
    return persistent_->find(name, include_inactive);
}

void SceneManager::run_awakes_and_starts() {
    // A start may activate further objects; their starts follow in the same call.
    for (int round = 0; dirty_ && round < 8; ++round) {
        // Cleared before the scan, so that setting it during an awake or start brings another
        // round. After 8 rounds the rest waits for the next call, so objects that keep activating
        // others cannot hold up the frame forever.
        dirty_ = false;
        std::vector<Component*> to_start;
        for (Scene* s : {persistent_.get(), active_.get()}) {
            for (std::size_t i = 0; i < s->components_.size(); ++i) {
                Component* c = s->components_[i];
                if (c->started_ || c->object().destroy_pending() ||
                    !c->object().active_in_hierarchy()) {
                    continue;
                }
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->run_guarded("awake", [c] { c->awake(); });
                }
                if (c->enabled_) to_start.push_back(c);
            }
        }
        // Equal start_order keeps the gathering order, persistent scene first: orders 1, 0, 1
        // start as the second, the first, then the third.
        std::stable_sort(to_start.begin(), to_start.end(), [](Component* a, Component* b) {
            return a->start_order < b->start_order;
        });
        for (Component* c : to_start) {
            // Checked again because an earlier start in this list may have switched the component
            // off.
            if (c->started_ || !c->active_and_enabled()) continue;
            c->started_ = true;
            c->run_guarded("start", [c] { c->start(); });
        }
    }
}

// By index: a handler may add components, which join the lists as it runs.
void SceneManager::run_updates() {
    for (Scene* s : {persistent_.get(), active_.get()}) {
        for (std::size_t i = 0; i < s->updaters_.size(); ++i) {
            Component* c = s->updaters_[i];
            // A component added during this loop has not started yet, so it is passed over until
            // run_awakes_and_starts() has handled it.
            if (c->started_ && c->active_and_enabled()) {
                c->run_guarded("update", [c] { c->update(); });
            }
        }
    }
}

void SceneManager::run_late_updates() {
    for (Scene* s : {persistent_.get(), active_.get()}) {
        for (std::size_t i = 0; i < s->late_updaters_.size(); ++i) {
            Component* c = s->late_updaters_[i];
            if (c->started_ && c->active_and_enabled()) {
                c->run_guarded("late_update", [c] { c->late_update(); });
            }
        }
    }
}

void SceneManager::flush_removals() {
    while (!to_destroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(to_destroy_);
        // on_destroy runs for the whole batch before its objects are unlinked or freed, so a hook
        // can still use the others.
        for (GameObject* o : batch) {
            for (auto& c : o->components_) {
                c->run_guarded("on_destroy", [&c] { c->on_destroy(); });
                scheduler_.cancel_owner(c.get());
                c->life_.reset();
            }
        }
        for (GameObject* o : batch) {
            if (o->parent_ && !o->parent_->destroy_pending_) {
                auto& siblings = o->parent_->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
            }
        }
        std::erase_if(changed_, [](GameObject* o) { return o->destroy_pending_; });
        for (Scene* s : {persistent_.get(), active_.get()}) {
            // These lists are cleaned before the objects are erased below, because the test
            // reaches the object through the component.
            for (auto* cs : {&s->components_, &s->updaters_, &s->late_updaters_, &s->drawn_}) {
                std::erase_if(*cs, [](Component* c) { return c->object().destroy_pending_; });
            }
            auto& os = s->objects_;
            os.erase(std::remove_if(os.begin(), os.end(),
                                    [](const auto& o) { return o->destroy_pending_; }),
                     os.end());
        }
    }
}

void SceneManager::end_of_frame() {
    flush_removals();
    if (pending_) {
        if (pending_->async) {
            advance_async();
        } else {
            // Copied because the reset destroys the original. The reset comes before load_now(),
            // so a load() requested by the builder or an awake stays pending until the next frame
            // end.
            std::string name = pending_->name;
            pending_.reset();
            load_now(name);
        }
        // Objects that removed themselves while the new scene was created go now.
        flush_removals();
    }
}

}  // namespace qv
