#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/time/Coroutine.h"

namespace qv {

class Component;

// Everything that waits for game time: suspended timed sequences and scheduled operations (one of
// a component's own operations, by name, after a delay). Due entries run in the order they fell
// due, ties in the order they were made.
class Scheduler {
public:
    ~Scheduler();

    void add_wait(std::int64_t due_tick, Component* owner, std::coroutine_handle<> handle);
    void add_operation(std::int64_t due_tick, Component* owner, std::string operation);

    // Runs what is due at `now_tick`. Entries made while running wait at least until the next call,
    // so a zero wait inside a loop cannot spin.
    void run_due(std::int64_t now_tick);

    // Drops (and destroys the sequences of) everything owned by `owner`.
    void cancel_owner(const Component* owner);

    std::size_t pending() const { return entries_.size(); }
    std::size_t pending_for(const Component* owner) const;

private:
    struct Entry {
        std::int64_t due;
        std::uint64_t order;
        Component* owner;
        std::coroutine_handle<> handle;  // a sequence, or empty for an operation
        std::string operation;
    };
    std::vector<Entry> entries_;
    std::uint64_t next_order_ = 0;
};

}  // namespace qv
