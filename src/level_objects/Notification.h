#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qv {

// A notification without arguments and with any number of listeners. Each listener gets an id at
// add() by which its owner removes it again.
class Notification {
public:
    using Id = std::uint64_t;

    Id add(std::function<void()> listener) {
        listeners_.emplace_back(next_id_, std::move(listener));
        return next_id_++;
    }

    // False when no listener has this id (already removed, or never added here).
    bool remove(Id id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->first == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }

    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }

    // Calls the listeners in the order they were added. It calls the listeners present when the
    // raise began, so a listener may add or remove listeners (its own included) while it runs.
    void raise() const {
        const auto snapshot = listeners_;
        for (const auto& entry : snapshot) entry.second();
    }

private:
    std::vector<std::pair<Id, std::function<void()>>> listeners_;
    Id next_id_ = 1;
};

}  // namespace qv
