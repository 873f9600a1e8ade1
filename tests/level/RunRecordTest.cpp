#include "level/RunRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/store/SettingsStore.h"
#include "state/SaveKeys.h"

namespace qv {
namespace {

TEST(RunRecord, StarsByHits) {
    struct Case {
        int hits, stars;
        const char* text;
    };
    for (const Case c : {Case{0, 3, "\u2605\u2605\u2605"}, Case{1, 2, "\u2605\u2605\u2606"},
                         Case{2, 1, "\u2605\u2606\u2606"},
                         Case{4, 1, "\u2605\u2606\u2606"}}) {  // a win after a loss
        EXPECT_EQ(run_record::stars(c.hits), c.stars) << c.hits;
        EXPECT_EQ(run_record::stars_text(run_record::stars(c.hits)), c.text) << c.hits;
    }
    EXPECT_EQ(run_record::stars_text(0), "");  // never won
}

TEST(RunRecord, TimeText) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case c : {Case{0, "0:00.0"}, Case{42.46, "0:42.5"}, Case{59.96, "1:00.0"},
                         Case{125.0, "2:05.0"}, Case{-3, "0:00.0"},
                         Case{std::numeric_limits<double>::quiet_NaN(), "0:00.0"}}) {
        EXPECT_EQ(run_record::time_text(c.seconds), c.text) << c.seconds;
    }
}

// Runs of one level in turn: the best stars and the shortest time are kept apart, each where it
// was beaten.
TEST(RunRecord, KeepsTheBestOfEachUnderItsOwnKeys) {
    auto store = SettingsStore::in_memory();
    struct Run {
        int stars;
        double seconds;
        int kept_stars;
        double kept_seconds, previous_seconds;
        const char* why;
    };
    const Run runs[] = {
        {2, 40.0, 2, 40.0, 0.0, "the first win keeps both"},
        {3, 55.0, 3, 40.0, 40.0, "more stars, slower: the stars only"},
        {1, 30.0, 3, 30.0, 40.0, "fewer stars, faster: the time only"},
        {1, 35.0, 3, 30.0, 30.0, "nothing better: nothing stored"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.why);
        const run_record::Best best = run_record::keep_best(*store, 7, r.stars, r.seconds);
        EXPECT_EQ(best.stars, r.kept_stars);
        EXPECT_NEAR(best.seconds, r.kept_seconds, 1e-4);
        EXPECT_NEAR(best.previous_seconds, r.previous_seconds, 1e-4);
        EXPECT_EQ(store->get_int(keys::level_stars(7)), r.kept_stars);
        EXPECT_NEAR(store->get_float(keys::level_best_time(7)), r.kept_seconds, 1e-4);
    }
    // The completion marks and cash are not these keys, and a level outside 1..25 keeps nothing.
    EXPECT_FALSE(store->has("level7"));
    run_record::keep_best(*store, 0, 3, 10.0);
    EXPECT_FALSE(store->has(keys::level_stars(0)));
    // A hand-edited time that is no time is replaced by the next win's.
    store->set_float(keys::level_best_time(8), -5.0f);
    EXPECT_NEAR(run_record::keep_best(*store, 8, 3, 12.0).seconds, 12.0, 1e-4);
}

}  // namespace
}  // namespace qv
