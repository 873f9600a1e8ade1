#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace qv {

// One callback owned by a component. Once the owner is destroyed it is never called again (as
// Scheduler::cancel_owner drops timers), so a `[this]` capture cannot outlive its component.
// A throw from the callback disables its owner and is logged (see Component::run_guarded).
template <class... Args>
class Listener {
public:
    Listener(Component& owner, std::function<void(Args...)> fn)
        : owner_(&owner), life_(owner.life()), fn_(std::move(fn)) {}

    bool alive() const { return !life_.expired(); }
    Component* owner() const { return alive() ? owner_ : nullptr; }

    // False (and nothing called) when the owner is gone.
    bool operator()(Args... args) const {
        auto keep = life_.lock();
        if (!keep) return false;
        owner_->run_guarded("a listener", [&] { fn_(args...); });
        return true;
    }

private:
    Component* owner_;
    std::weak_ptr<const void> life_;
    std::function<void(Args...)> fn_;
};

// The listeners of one notification (a button's click, a slider's change, a level object's
// notice). Listeners whose owner is gone are skipped and dropped.
template <class... Args>
class Listeners {
public:
    void add(Component& owner, std::function<void(Args...)> fn) {
        prune();
        listeners_.emplace_back(owner, std::move(fn));
    }
    // Drops every listener of `owner` (a component letting go before it is destroyed).
    void remove(const Component& owner) {
        std::erase_if(listeners_, [&](const auto& l) { return l.owner() == &owner; });
        prune();
    }
    void clear() { listeners_.clear(); }

    // Live listeners only.
    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(
            listeners_.begin(), listeners_.end(), [](const auto& l) { return l.alive(); }));
    }
    bool empty() const { return size() == 0; }

    // Calls the live listeners in the order they were added: those present when the raise began,
    // so a listener may add or remove listeners (its own included) while it runs.
    void raise(Args... args) {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) l(args...);
        prune();
    }

private:
    void prune() {
        std::erase_if(listeners_, [](const auto& l) { return !l.alive(); });
    }
    std::vector<Listener<Args...>> listeners_;
};

}  // namespace qv
