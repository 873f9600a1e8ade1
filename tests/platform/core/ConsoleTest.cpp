/*
 * Runs the built game as a separate process with its console on, feeding commands through a file
 * on standard input and reading back the exit code, the answers and the error output. run_game
 * does the round trip for each case. One long script is checked answer by answer, and a second run
 * on the same data directory shows that settings persist. The other cases cover empty input and
 * refused flags.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What one run of the game left behind. With the console on, each entry of lines is one JSON
// answer; err is mostly shown as the message of a failed check.
struct GameRun {
    int exit_code = -1;
    std::vector<std::string> lines;  // standard output
    std::string err;
};

// Runs the real game binary with `args`, feeding `input` on standard input.
GameRun run_game(const std::string& args, const std::string& input) {
    // The process id keeps test processes running side by side out of each other's files. Calls
    // within one process reuse the same three files, so runs must follow one another and each
    // overwrites the last.
    const fs::path dir = fs::temp_directory_path() / ("qv-console-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the input is complete on
    // disk before the game opens it.
    std::ofstream(dir / "in.txt") << input;
    const std::string cmd = std::string(QUORVALE_BIN) + " " + args + " < " +
                            (dir / "in.txt").string() + " > " + (dir / "out.txt").string() +
                            " 2> " + (dir / "err.txt").string();
    GameRun r;
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, which has to be unpacked to get the exit code. If the
    // shell did not exit normally the result is -1, which matches none of the codes expected
    // below.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(dir / "out.txt");
    for (std::string line; std::getline(out, line);) r.lines.push_back(line);
    std::stringstream err;
    err << std::ifstream(dir / "err.txt").rdbuf();
    r.err = err.str();
    return r;
}

// A command line of exactly `bytes` bytes: a "scene" command padded out with a field it ignores.
std::string padded_scene_line(std::size_t bytes) {
    const std::string head = "{\"cmd\":\"scene\",\"pad\":\"", tail = "\"}";
    // The frame around the padding takes 22 + 2 bytes, so 65536 bytes need 65512 times 'x'. A size
    // below 24 would wrap round, as the subtraction is unsigned.
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

TEST(ConsoleTest, ScriptedSessionAnswersEveryLineOnce) {
    const fs::path data =
        fs::temp_directory_path() / ("qv-console-data-" + std::to_string(::getpid()));
    // Starts from an empty store: values left by an earlier process with the same id could change
    // the answers to get and has.
    fs::remove_all(data);
    const std::string script =
        "{\"cmd\":\"scene\"}\n"
        "this is not json\n"
        "[1,2]\n"
        "{\"cmd\":\"frames\",\"n\":60}\n"
        "{\"cmd\":\"frames\"}\n"
        "{\"cmd\":\"seconds\",\"s\":\"two\"}\n"
        "{\"cmd\":\"set\",\"key\":\"Score\",\"int\":1500}\n"
        "{\"cmd\":\"set\",\"key\":\"MusicVolume\",\"float\":0.25}\n"
        "{\"cmd\":\"get\",\"key\":\"Score\"}\n"
        "{\"cmd\":\"get\",\"key\":\"score\"}\n"
        "{\"cmd\":\"get\",\"key\":\"MusicVolume\",\"type\":\"float\"}\n"
        "{\"cmd\":\"has\",\"key\":\"level5\"}\n"
        "{\"cmd\":\"field\",\"name\":\"Gamemanager.counter\"}\n"
        "{\"cmd\":\"field\",\"name\":\"PlayGame.levelmode\"}\n"
        "{\"cmd\":\"field\",\"name\":\"Nobody.nothing\"}\n"
        "{\"cmd\":\"fly\"}\n"
        "{\"cmd\":\"load\",\"scene\":\"Garage\"}\n"
        "{\"cmd\":\"scene\"}\n"
        "{\"cmd\":\"seconds\",\"s\":0.5}\n"
        "{\"cmd\":\"scene\"}\n"
        "{\"cmd\":\"load\",\"scene\":\"Moon\"}\n" +
        padded_scene_line(64 * 1024) + "\n" +      // the longest line taken
        padded_scene_line(64 * 1024 + 1) + "\n" +  // one byte more
        "{\"cmd\":\"quit\"}\n"
        "{\"cmd\":\"scene\"}\n";  // after quit: never answered
    GameRun r = run_game("--headless --console --data-dir " + data.string(), script);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The script has 25 lines and the one after quit gets no answer, which leaves 24. Answer a[i]
    // belongs to script line i + 1, so adding a command in the middle shifts every index after it.
    ASSERT_EQ(r.lines.size(), 24u) << r.err;

    std::vector<json> a;
    for (const auto& line : r.lines) a.push_back(json::parse(line));
    EXPECT_EQ(a[0], json::parse(R"({"ok":true,"scene":"MainMenu","time_scale":1.0})"));
    EXPECT_FALSE(a[1]["ok"]);
    EXPECT_NE(a[1]["error"].get<std::string>().find("line 2: not JSON"), std::string::npos);
    EXPECT_EQ(a[2]["error"], "a command must be a JSON object");
    // 60 frames make 1.0 s of game time, so the console steps at 60 frames per second.
    EXPECT_EQ(a[3], json::parse(R"({"ok":true,"frame":60,"time":1.0})"));
    EXPECT_EQ(a[4]["error"], "missing field \"n\"");
    EXPECT_EQ(a[5]["error"], "field \"s\" must be a number");
    EXPECT_EQ(a[8], json::parse(R"({"ok":true,"int":1500})"));
    EXPECT_EQ(a[9], json::parse(R"({"ok":true,"int":0})"));  // keys are case-sensitive
    EXPECT_FLOAT_EQ(a[10]["float"].get<float>(), 0.25f);
    EXPECT_EQ(a[11], json::parse(R"({"ok":true,"has":false})"));
    EXPECT_EQ(a[12], json::parse(R"({"ok":true,"value":0})"));
    EXPECT_EQ(a[13], json::parse(R"({"ok":true,"value":0})"));
    EXPECT_EQ(a[14]["error"], "unknown field \"Nobody.nothing\"");
    EXPECT_EQ(a[15]["error"], "unknown command \"fly\"");
    EXPECT_EQ(a[17]["scene"], "MainMenu");  // the load waits for the end of the next frame
    EXPECT_EQ(a[19]["scene"], "Garage");
    EXPECT_EQ(a[20]["error"], "unknown scene \"Moon\"");
    // This answers the line of exactly 65536 bytes, so the limit itself is still accepted and the
    // newline is not counted. The scene is still Garage, as the refused load of Moon changed
    // nothing.
    EXPECT_EQ(a[21]["scene"], "Garage");
    EXPECT_EQ(a[22]["error"],
              "line 23: longer than 65536 bytes, the most a command line may hold; it is skipped");
    EXPECT_TRUE(a[23]["ok"]);  // and the console goes on

    // What was written survives into the next run.
    GameRun again = run_game("--headless --console --data-dir " + data.string(),
                             "{\"cmd\":\"get\",\"key\":\"Score\"}\n");
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_EQ(json::parse(again.lines[0]), json::parse(R"({"ok":true,"int":1500})"));
    fs::remove_all(data);
}

TEST(ConsoleTest, EndOfInputEndsWithCodeZero) {
    const fs::path data =
        fs::temp_directory_path() / ("qv-console-eof-" + std::to_string(::getpid()));
    // There is no quit command here: the end of standard input alone has to end the game.
    GameRun r = run_game("--headless --console --data-dir " + data.string(), "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.lines.empty());
    fs::remove_all(data);
}

TEST(ConsoleTest, WrongFlagsExitWithCodeTwo) {
    GameRun r = run_game("--headless --warp", "");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("unknown option '--warp'"), std::string::npos);
    // Every flag is known this time and only the scene name is wrong, yet the exit code is the
    // same 2.
    GameRun s = run_game("--headless --console --scene Moon --data-dir /tmp", "");
    EXPECT_EQ(s.exit_code, 2);
    EXPECT_NE(s.err.find("no scene named 'Moon'"), std::string::npos);
}

}  // namespace
