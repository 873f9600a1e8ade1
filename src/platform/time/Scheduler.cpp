/*
 * Keeps waits and operations in one unsorted list and runs the due ones by repeated scans. Each
 * entry takes its order number from one counter, which settles ties and marks off entries made
 * during a run. An entry with a coroutine handle owns that coroutine while it sits in the list.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"

namespace qv {

Scheduler::~Scheduler() {
    for (auto& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
}

void Scheduler::add_wait(std::int64_t due_tick, Component* owner, std::coroutine_handle<> handle) {
    entries_.push_back(Entry{due_tick, next_order_++, owner, handle, {}});
}

void Scheduler::add_operation(std::int64_t due_tick, Component* owner, std::string operation) {
    entries_.push_back(Entry{due_tick, next_order_++, owner, {}, std::move(operation)});
}

void Scheduler::run_due(std::int64_t now_tick) {
    // With next_order_ at 7, entries numbered 0 to 6 may run now; one added meanwhile gets 7 or
    // more.
    const std::uint64_t limit = next_order_;
    for (;;) {
        // Pick the earliest due entry made before this call; entries are few, a scan is enough.
        auto best = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->due > now_tick || it->order >= limit) continue;
            if (best == entries_.end() || it->due < best->due ||
                (it->due == best->due && it->order < best->order)) {
                best = it;
            }
        }
        if (best == entries_.end()) return;
        // Taken out of the list before it runs, since running it may add or cancel entries and so
        // invalidate iterators.
        Entry entry = std::move(*best);
        entries_.erase(best);
        if (entry.handle) {
            entry.handle.resume();
            // A sequence that stopped at another wait is not done, so its frame must stay alive.
            if (entry.handle.done()) entry.handle.destroy();
        } else if (entry.owner) {
            entry.owner->invoke(entry.operation);
        }
    }
}

void Scheduler::cancel_owner(const Component* owner) {
    auto it = std::remove_if(entries_.begin(), entries_.end(), [&](Entry& e) {
        if (e.owner != owner) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
    entries_.erase(it, entries_.end());
}

std::size_t Scheduler::pending_for(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; }));
}

}  // namespace qv
