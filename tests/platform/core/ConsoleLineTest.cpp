/*
 * Drives Console inside the test process, on an engine with in-memory settings and one empty
 * scene, and checks its JSON answers. One case goes through run with whole streams, the other
 * through handle_line with one command at a time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/app/Console.h"
#include "platform/app/Engine.h"

namespace qv {
namespace {

using nlohmann::json;

class ConsoleLineTest : public ::testing::Test {
protected:
    ConsoleLineTest() {
        engine.scenes().register_scene("S", [](SceneBuild&) {});
        engine.scenes().load_now("S");
    }
    json answer(const std::string& line) { return json::parse(console.handle_line(line)); }
    Engine engine{SettingsStore::in_memory()};
    Console console{engine};
};

TEST_F(ConsoleLineTest, EveryLineIsAnsweredBlankOnesWithAnError) {
    // Four input lines: a command, an empty line, one of blanks only, and quit. Each must produce
    // exactly one line of output, so answers can be matched to commands by position.
    std::istringstream in("{\"cmd\":\"scene\"}\n\n   \t\n{\"cmd\":\"quit\"}\n");
    std::ostringstream out;
    console.run(in, out);
    std::istringstream lines(out.str());
    std::vector<json> a;
    for (std::string l; std::getline(lines, l);) a.push_back(json::parse(l));
    ASSERT_EQ(a.size(), 4u) << out.str();
    EXPECT_TRUE(a[0]["ok"]);
    EXPECT_EQ(a[1], json::parse(R"({"ok":false,
        "error":"line 2: empty; a command is one JSON object per line"})"));
    EXPECT_FALSE(a[2]["ok"]);
    EXPECT_TRUE(a[3]["ok"]);
}

TEST_F(ConsoleLineTest, ALongRunStopsAtTheTimeLimitAndSaysHowFarItGot) {
    console.time_limit_seconds = 0.05;
    for (const char* line : {R"({"cmd":"frames","n":10000000})", R"({"cmd":"seconds","s":100000})"}) {
        const json a = answer(line);
        EXPECT_FALSE(a["ok"]) << line;
        const long long ran = a["frames_run"].get<long long>();
        EXPECT_GT(ran, 0) << line;
        // 100000 s at 60 frames per second is 6,000,000 frames, the smaller of the two requests,
        // so a count below it shows that neither command ran to its end.
        EXPECT_LT(ran, 6'000'000) << line;
        EXPECT_NE(a["error"].get<std::string>().find("stopped after 0.05 s of real time: " +
                                                     std::to_string(ran) + " of "),
                  std::string::npos)
            << a.dump();
        EXPECT_TRUE(a.contains("frame") && a.contains("time"));
    }
    // The limit is per command: the next one has its own.
    EXPECT_EQ(answer(R"({"cmd":"frames","n":3})")["ok"], true);
}

}  // namespace
}  // namespace qv
