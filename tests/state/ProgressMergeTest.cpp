// A run that played on a scratch copy joins the real save: what it won is added, what the save
// holds stands.
#include <gtest/gtest.h>

#include <optional>

#include "state/ProgressMerge.h"

namespace qv {
namespace {

SaveValue i(std::int32_t v) {
    SaveValue s;
    s.i = v;
    return s;
}
SaveValue f(float v) {
    SaveValue s;
    s.is_float = true;
    s.f = v;
    return s;
}

TEST(ProgressMerge, WinsAreAddedAndTheSaveStands) {
    struct Case {
        const char* key;
        std::optional<SaveValue> saved;
        SaveValue written, kept;
    };
    const Case cases[] = {
        {"Score", i(50000), i(300), i(50300)},       // cash earned is added
        {"Score", std::nullopt, i(300), i(300)},     // nothing saved yet: the run's own
        {"Score", i(2147483000), i(5000), i(2147483647)},  // never wraps
        {"TotalVideosUnlockCar", i(9), i(2), i(11)},
        {"level7", i(0), i(1), i(1)},    // a new win
        {"level7", i(1), i(0), i(1)},    // a win is never taken back
        {"Stars4", i(3), i(1), i(3)},    // the most stars stand
        {"Stars4", i(1), i(2), i(2)},
        {"Car3", i(0), i(1), i(1)},      // a purchase
        {"2", i(1), i(2), i(2)},         // a picker unlock
        {"BestTime9", f(31.5f), f(28.0f), f(28.0f)},  // the shorter time
        {"BestTime9", f(28.0f), f(31.5f), f(28.0f)},
        {"Level", i(12), i(3), i(12)},   // choices and settings: the save's
        {"Car", i(4), i(0), i(4)},
        {"MusicVolume", f(0.2f), f(0.7f), f(0.2f)},
        {"Level", std::nullopt, i(3), i(3)},
        {"Score", f(1.0f), i(300), f(1.0f)},  // the wrong type on file is left as it is
        {"level07", i(0), i(1), i(0)},  // not one of the game's keys: the save's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const SaveValue got = merge_progress(c.key, c.saved ? &*c.saved : nullptr, c.written);
        EXPECT_EQ(got, c.kept) << got.i << " " << got.f;
    }
}

}  // namespace
}  // namespace qv
