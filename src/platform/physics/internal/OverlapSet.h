#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace qv::physics_detail {

// Which (first, second) slot pairs overlap, substep after substep, and what changed. Pairs are
// kept sorted, so changes come out ordered by first then second whatever order they were found
// in. Storage is reused: no allocation once it has grown.
class OverlapSet {
public:
    // Starts collecting the pairs of a new substep.
    void begin() { current_.clear(); }
    void add(std::uint32_t first, std::uint32_t second) { current_.push_back(key(first, second)); }

    // Ends the substep: calls `changed(first, second, phase)` for every pair that appeared
    // (enter) or went (exit) since the last one, in pair order.
    template <class Changed>
    void finish(Changed&& changed);

    // Forgets pairs without reporting them (a removed or switched-off collider).
    void drop_first(std::uint32_t first);
    void drop_second(std::uint32_t second);
    void drop_either(std::uint32_t slot);

    std::size_t size() const { return previous_.size(); }

private:
    static std::uint64_t key(std::uint32_t first, std::uint32_t second) {
        return (std::uint64_t{first} << 32) | second;
    }
    static std::uint32_t first_of(std::uint64_t k) { return static_cast<std::uint32_t>(k >> 32); }
    static std::uint32_t second_of(std::uint64_t k) { return static_cast<std::uint32_t>(k); }

    void sort_current();

    std::vector<std::uint64_t> previous_;
    std::vector<std::uint64_t> current_;
};

template <class Changed>
void OverlapSet::finish(Changed&& changed) {
    sort_current();
    std::size_t p = 0;
    std::size_t c = 0;
    while (p < previous_.size() || c < current_.size()) {
        if (c == current_.size() || (p < previous_.size() && previous_[p] < current_[c])) {
            changed(first_of(previous_[p]), second_of(previous_[p]), OverlapPhase::exit);
            ++p;
        } else if (p == previous_.size() || current_[c] < previous_[p]) {
            changed(first_of(current_[c]), second_of(current_[c]), OverlapPhase::enter);
            ++c;
        } else {
            ++p;
            ++c;
        }
    }
    previous_.swap(current_);
}

}  // namespace qv::physics_detail
