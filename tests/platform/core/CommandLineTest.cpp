/*
 * Checks parse_command_line on plain argument lists, with no engine started. A list it accepts
 * gives options holding the parsed values; a list it refuses gives no options and a message,
 * compared word for word, that says which option is at fault. A request for help is reported in a
 * field beside the options, not inside them.
 */
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

namespace qv {
namespace {

TEST(CommandLineTest, Flags) {
    auto p = parse_command_line({"--headless", "--console", "--data-dir", "/tmp/x", "--scene",
                                 "Sandbox", "--frames", "12", "--assets", "/opt/q/assets"});
    // Ends the test here if the list was refused, since the checks below read through p.options.
    ASSERT_TRUE(p.options);
    EXPECT_TRUE(p.options->headless);
    EXPECT_TRUE(p.options->console);
    EXPECT_EQ(p.options->data_dir, "/tmp/x");
    EXPECT_EQ(p.options->scene, "Sandbox");
    EXPECT_EQ(p.options->frames, 12);
    EXPECT_EQ(p.options->assets, "/opt/q/assets");
    EXPECT_TRUE(parse_command_line({"--help"}).help);
    EXPECT_EQ(parse_command_line({"--replay", "run.qvrun", "--headless"}).options->replay,
              "run.qvrun");
}

TEST(CommandLineTest, ErrorsNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--data-dir"}, "option '--data-dir' needs a value"},
        {{"--data-dir", "--headless"}, "option '--data-dir' needs a value"},  // a flag, not a dir
        {{"--assets"}, "option '--assets' needs a value"},
        {{"--frames", "ten"}, "option '--frames' needs a whole number of frames, not 'ten'"},
        {{"--frames", "-3"}, "option '--frames' needs a whole number of frames, not '-3'"},
        {{"--replay"}, "option '--replay' needs a value"},
        {{"--replay", "a.qvrun", "--console"},
         "--replay plays a run by itself; it does not take --console"},
    };
    for (const Case& c : cases) {
        auto p = parse_command_line(c.args);
        // The expected message doubles as the label on failure, as the rows have no names.
        EXPECT_FALSE(p.options) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

}  // namespace
}  // namespace qv
