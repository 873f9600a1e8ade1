#include "platform/physics/internal/OverlapSet.h"

#include <algorithm>

namespace qv::physics_detail {

void OverlapSet::sort_current() {
    // A compound meets a volume through one manifold per child: keep each pair once.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
}

void OverlapSet::drop_first(std::uint32_t first) {
    std::erase_if(previous_, [&](std::uint64_t k) { return first_of(k) == first; });
}

void OverlapSet::drop_second(std::uint32_t second) {
    std::erase_if(previous_, [&](std::uint64_t k) { return second_of(k) == second; });
}

void OverlapSet::drop_either(std::uint32_t slot) {
    std::erase_if(previous_,
                  [&](std::uint64_t k) { return first_of(k) == slot || second_of(k) == slot; });
}

}  // namespace qv::physics_detail
