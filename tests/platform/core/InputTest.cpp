#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/app/Input.h"

namespace qv {
namespace {

TEST(InputState, EveryFingerIdHasASlotInsideTheTouchList) {
    const std::int64_t ids[] = {0, 1, 8, 9, -1, -9, -10,
                                std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t id : ids) {
        InputState in;
        const std::optional<std::size_t> slot = in.finger(id, true, {1, 1});
        ASSERT_TRUE(slot) << id;
        EXPECT_GE(*slot, 1u) << id << ": slot 0 is the mouse's";
        EXPECT_LT(*slot, in.touches.size()) << id;
    }
    InputState in;
    EXPECT_NE(in.finger(0, true, {1, 1}), in.finger(1, true, {2, 2})) << "two fingers, two slots";
}

// A thumb held on a pad while the other taps: whatever ids the platform gives the taps (some
// number every touch afresh, so ids nine apart come up within a few taps), the held finger
// stays down where it is until it lifts itself.
TEST(InputState, AHeldFingerStaysDownWhateverIdsTheOthersHave) {
    struct Case {
        const char* what;
        std::int64_t held;
        std::vector<std::int64_t> taps;  // each goes down, moves, and lifts while `held` is down
    };
    std::vector<std::int64_t> counted;
    for (std::int64_t id = 101; id <= 130; ++id) counted.push_back(id);
    const Case cases[] = {
        {"ids nine apart", 1, {10, 19, -8}},
        {"ids counted up with every touch", 100, counted},
        {"the extremes", std::numeric_limits<std::int64_t>::min(),
         {std::numeric_limits<std::int64_t>::max(), 0, -1}},
    };
    const glm::vec2 thumb{100, 600}, tap{1100, 600};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputState in;
        const std::optional<std::size_t> slot = in.finger(c.held, true, thumb);
        ASSERT_TRUE(slot);
        for (std::int64_t id : c.taps) {
            in.finger(id, true, tap);
            in.finger(id, true, tap + glm::vec2(3, 0));
            EXPECT_TRUE(in.touches[*slot].active) << "while " << id << " is down";
            EXPECT_EQ(in.touches[*slot].position, thumb) << "while " << id << " is down";
            in.finger(id, false, tap);
            EXPECT_TRUE(in.touches[*slot].active) << "after " << id << " lifted";
        }
        int down = 0;
        for (const InputState::Touch& t : in.touches) down += t.active ? 1 : 0;
        EXPECT_EQ(down, 1) << "only the held finger is down";
        in.finger(c.held, false, thumb);
        EXPECT_FALSE(in.touches[*slot].active);
    }
}

// More fingers than slots: the tenth waits outside the list, and lifting it touches no other.
TEST(InputState, ATenthFingerIsLeftOutAndItsLiftChangesNothing) {
    InputState in;
    for (std::int64_t id = 0; id < 9; ++id) ASSERT_TRUE(in.finger(id, true, {float(id), 0}));
    EXPECT_FALSE(in.finger(9, true, {50, 50}));
    EXPECT_FALSE(in.finger(9, false, {50, 50}));
    for (std::size_t s = 1; s < in.touches.size(); ++s) {
        EXPECT_TRUE(in.touches[s].active) << s;
        EXPECT_NE(in.touches[s].position, glm::vec2(50, 50)) << s;
    }
    in.finger(4, false, {4, 0});
    EXPECT_TRUE(in.finger(9, true, {50, 50})) << "a slot is free once a finger lifts";
}

}  // namespace
}  // namespace qv
