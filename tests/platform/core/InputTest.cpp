/*
 * Checks that InputState::touch_slot turns finger ids of either sign and any size into an index of
 * the touch list other than 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/app/Input.h"

namespace qv {
namespace {

TEST(InputState, EveryFingerIdHasASlotInsideTheTouchList) {
    // The smallest 64-bit value has no positive counterpart, so a mapping that simply negated the
    // id would overflow on it.
    const std::int64_t ids[] = {0, 1, 8, 9, -1, -9, -10,
                                std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::int64_t>::max()};
    InputState in;
    for (std::int64_t id : ids) {
        const std::size_t slot = InputState::touch_slot(id);
        EXPECT_GE(slot, 1u) << id << ": slot 0 is the mouse's";
        EXPECT_LT(slot, in.touches.size()) << id;
    }
    EXPECT_NE(InputState::touch_slot(0), InputState::touch_slot(1)) << "two fingers, two slots";
}

}  // namespace
}  // namespace qv
