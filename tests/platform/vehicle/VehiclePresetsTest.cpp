/*
 * Checks that the shipped car presets parse in full, and that one damaged spot gets the whole text
 * refused with an error telling where and what. The parameterised test reads the real
 * vehicles.toml, edits the copy in memory from the sedan's name onward and hands it to the parser,
 * so the asset stays untouched. Expected line numbers are worked out from the edited text, so they
 * follow when the shipped file gains or loses lines, but each string to be replaced must still
 * occur in it.
 */
#include "platform/vehicle/VehiclePresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/app/AssetFolder.h"

namespace qv {
namespace {

std::string shipped_text() {
    // An unreadable file gives an empty string, which the callers' asserts on the car count and on
    // the sedan's name turn into a failure.
    std::ifstream in(asset_folder() / "vehicles.toml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line (1-based) of the first occurrence of `what` in `text`, counted from `after`'s line.
int line_of(const std::string& text, const std::string& what, const std::string& after = "") {
    // If `after` is absent the search starts at npos, finds nothing and ends in -1.
    const std::size_t from = after.empty() ? 0 : text.find(after);
    const std::size_t at = text.find(what, from);
    if (at == std::string::npos) return -1;
    // Newlines are counted from the top of the text, not from `after`, so this is a line of the
    // whole file: in "a\nb", one newline precedes "b", giving 2.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

TEST(VehiclePresetsTest, TheShippedFileHoldsEveryCar) {
    std::string error;
    const auto cars = parse_vehicle_presets(shipped_text(), "vehicles.toml", &error);
    // Must stop the test on a wrong count, because the fixed indexes below would read past a
    // shorter vector.
    ASSERT_EQ(cars.size(), static_cast<std::size_t>(kVehiclePresetCount)) << error;
    EXPECT_EQ(cars[0].name, "hatchback");
    EXPECT_EQ(cars[6].name, "micro car");
    std::string missing;
    EXPECT_TRUE(load_vehicle_presets("/nonexistent/vehicles.toml", &missing).empty());
    EXPECT_EQ(missing, "cannot read /nonexistent/vehicles.toml");
}

struct BadFile {
    const char* what;
    const char* replace;  // in the sedan's table (car 1), or the whole text from there
    const char* with;
    const char* at;       // the line the message points at: the first line holding this
    const char* message;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadFile's namespace;
// failures then show the case's words instead of raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.what;
}

class BadVehicleFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadVehicleFileTest, IsRefusedWithItsLineAndWhatIsWrong) {
    const BadFile& c = GetParam();
    std::string text = shipped_text();
    const std::size_t sedan = text.find("name = \"sedan\"");
    ASSERT_NE(sedan, std::string::npos);
    // The sedan's own [[car]] header lies before this start, so a case that replaces "[[car]]"
    // hits the next car's header.
    const std::size_t at = text.find(c.replace, sedan);
    ASSERT_NE(at, std::string::npos) << c.replace;
    text.replace(at, std::string(c.replace).size(), c.with);

    std::string error;
    EXPECT_TRUE(parse_vehicle_presets(text, "vehicles.toml", &error).empty());
    // An empty `at` gives 0, and then only the file name is expected in front. Otherwise the
    // edited text is searched, so a key inserted below the mass line is expected one line further
    // down.
    const int line = c.at[0] ? line_of(text, c.at, "name = \"hatchback\"") : 0;
    const std::string where = "vehicles.toml:" + (line > 0 ? std::to_string(line) + ":" : "");
    EXPECT_EQ(error.rfind(where, 0), 0u) << error << "\nexpected to start with " << where;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// The sedan's table starts at the second [[car]]; its problems name it as car 1 (sedan).
INSTANTIATE_TEST_SUITE_P(
    Cases, BadVehicleFileTest,
    ::testing::Values(
        BadFile{"a key of no car", "mass = 1400.0", "mass = 1400.0\ncolour = 3", "colour",
                "car 1 (sedan): unknown key 'colour'"},
        BadFile{"a key left out", "drag = 0.42\n", "", "", "car 1 (sedan): 'drag' is missing"},
        BadFile{"text for a number", "mass = 1400.0", "mass = \"heavy\"", "mass = \"heavy\"",
                "mass must be a number"},
        // check() of the settings: the car cannot be built.
        BadFile{"a value the car cannot have", "mass = 1400.0", "mass = -5.0", "",
                "car 1: sedan: mass = -5 must be > 0 kg"},
        BadFile{"a drive of no wheels", "drive = \"front\"", "drive = \"sideways\"", "",
                "drive = \"sideways\" must be \"front\", \"rear\" or \"all\""},
        BadFile{"a body upside down", "body_top = 1.42", "body_top = 0.1", "",
                "body_top must be above body_bottom"},
        BadFile{"not TOML", "mass = 1400.0", "mass = = 3", "mass = = 3", ""},
        BadFile{"a key beside the cars", "[[car]]", "cars = 8\n[[car]]", "cars = 8",
                "unknown key 'cars'"},
        BadFile{"a car too many", "name = \"sedan\"", "name = \"sedan\"\n[[car]]\nname = \"x\"",
                "", "holds 8 [[car]] tables; the game has 7 cars"}));

}  // namespace
}  // namespace qv
