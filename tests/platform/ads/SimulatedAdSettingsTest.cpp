/*
 * Tests the check that looks through the simulated ad settings and returns one text per problem,
 * each starting with the path of the field at fault. Each row spoils a single field of the
 * defaults and expects a single problem. The last test shows that the defaults alone give none,
 * which the rows depend on.
 */
#include "platform/ads/SimulatedAdSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace qv {
namespace {

struct SettingsCase {
    const char* label;
    std::function<void(SimulatedAdSettings&)> spoil;
    const char* field;  // the one field the problem must name
};

// gtest prints the row by its label.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.label;
}

class AdSettingsCheckTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AdSettingsCheckTest, NamesTheBadField) {
    const SettingsCase& c = GetParam();
    SimulatedAdSettings s;
    c.spoil(s);
    const auto problems = check(s);
    ASSERT_EQ(problems.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(problems[0].rfind(c.field, 0), 0u) << problems[0];
}

// NaN has its own row because comparisons such as below 0 or above 1 are both false for it. In the
// last row the rewarded placement is changed, but the problem is listed under the default
// placement.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsCheckTest,
    ::testing::Values(
        SettingsCase{"negative_delay", [](auto& s) { s.admob.interstitial.load_delay = -1; },
                     "admob.interstitial.load_delay"},
        SettingsCase{"fill_rate_above_one", [](auto& s) { s.heyzap.interstitial.fill_rate = 2; },
                     "heyzap.interstitial.fill_rate"},
        SettingsCase{"nan_failure_rate",
                     [](auto& s) { s.vidora.rewarded.play_failure_rate = std::nan(""); },
                     "vidora.rewarded.play_failure_rate"},
        SettingsCase{"zero_duration", [](auto& s) { s.admob.rewarded.duration = 0; },
                     "admob.rewarded.duration"},
        SettingsCase{"closable_after_duration", [](auto& s) { s.vidora.video.closable_after = 6; },
                     "vidora.video.closable_after"},
        SettingsCase{"same_placement_names",
                     [](auto& s) { s.vidora.rewarded_placement = s.vidora.default_placement; },
                     "vidora.default_placement"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AdSettingsCheck, DefaultsAreUsable) {
    EXPECT_TRUE(check(SimulatedAdSettings{}).empty());
}

}  // namespace
}  // namespace qv
