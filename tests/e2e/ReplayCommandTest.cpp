/*
 * Plays levels in one game process and replays the recorded runs in another, comparing what the
 * two report. drive() steers a console game whose data folder is dir/run, kept() names the
 * recording left there, and replay() hands that file to a fresh process through run_game(), with
 * dir/play as its data folder. The tests check the replay's JSON line against the car's last
 * answer, the refusal of unplayable files, and a folder already held by another game. A recording
 * must be read before the same level is driven again, since its file name carries the level but
 * not the car.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// exit_code stays -1 when the command could not be started or did not exit normally, so neither
// passes for a status of 0 or 1.
struct Played {
    int exit_code = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// `quorvale ARGS`, to its end.
Played run_game(const std::string& args, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    const std::string line = std::string(QUORVALE_BIN) + " " + args + " 2>" + err.string();
    Played p;
    std::FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return p;
    char buf[4096];
    // The pipe is drained to its end before pclose() closes it; a game still printing would
    // otherwise lose its reader.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) p.out.append(buf, n);
    const int status = ::pclose(pipe);
    p.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // popen() gives one pipe only, so stderr goes through a file, read once the process has ended
    // and the text is complete.
    std::ifstream e(err);
    p.err.assign(std::istreambuf_iterator<char>(e), {});
    return p;
}

// JSON hands the numbers back as doubles; both are narrowed to float and compared byte by byte, so
// 0.0 and -0.0 differ, which == would let pass.
bool same_bits(double a, double b) {
    const float fa = static_cast<float>(a), fb = static_cast<float>(b);
    return std::memcmp(&fa, &fb, sizeof fa) == 0;
}

class ReplayCommandTest : public ::testing::Test {
protected:
    ReplayCommandTest() {
        // The process id and the test's name keep tests running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("qv-replay-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "play");
    }
    ~ReplayCommandTest() override { fs::remove_all(dir); }

    // Plays `level` with `car` by the autopilot through the console, frame by frame up to the
    // level-complete panel; the car's answer at that frame.
    json drive(int level, int car) {
        qv::testing::GameProcess game(
            QUORVALE_BIN, {"--headless", "--console", "--data-dir", (dir / "run").string()},
            (dir / "console-err.txt").string());
        game.send(R"({"cmd":"set","key":"Level","int":)" + std::to_string(level) + "}");
        game.send(R"({"cmd":"set","key":"Car","int":)" + std::to_string(car) + "}");
        game.send(R"({"cmd":"load","scene":"NewMainScene"})");
        game.send(R"({"cmd":"frames","n":2})");
        game.send(R"({"cmd":"autopilot","on":true})");
        // Steps a single frame at a time so the car is asked at the first frame that shows the
        // panel. Gives up after 90 * 60 = 5400 frames.
        for (int k = 0; k < 90 * 60; ++k) {
            game.send(R"({"cmd":"frames","n":1})");
            if (json::parse(game.send(R"({"cmd":"active","name":"LevelCompletePanel"})"))
                    .value("active", false)) {
                json car_now = json::parse(game.send(R"({"cmd":"car"})"));
                game.quit();
                return car_now;
            }
        }
        // No win: a null value, which the callers tell from a car's answer by is_object().
        return json();
    }
    fs::path kept(int level) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d-last.qvrun", level);
        return dir / "run" / "replays" / name;
    }
    Played replay(const fs::path& file) {
        return run_game("--headless --replay " + file.string() + " --data-dir " +
                            (dir / "play").string(),
                        dir);
    }

    fs::path dir;
};

// The run recorded by one game ends, played by another, where the first saw its car stop: the
// same final x, z and yaw to the last bit, the same outcome and hits.
TEST_F(ReplayCommandTest, AnotherGameEndsTheRunWhereItEnded) {
    const struct {
        int level, car;
    } cases[] = {{1, 0}, {1, 4}, {11, 0}, {11, 2}, {13, 0}, {13, 3}, {22, 0}, {22, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", car " + std::to_string(c.car));
        const json at_end = drive(c.level, c.car);
        ASSERT_TRUE(at_end.is_object()) << "the autopilot did not win";
        ASSERT_TRUE(fs::exists(kept(c.level)));
        const Played p = replay(kept(c.level));
        EXPECT_EQ(p.exit_code, 0) << p.err;
        const json line = json::parse(p.out, nullptr, false);
        ASSERT_TRUE(line.is_object()) << p.out;
        // The first newline must be the last character. Empty output would also satisfy this, as
        // size() - 1 wraps round to npos, but the is_object() check has ruled it out.
        EXPECT_EQ(p.out.find('\n'), p.out.size() - 1) << "one line: " << p.out;
        EXPECT_EQ(line.value("outcome", ""), "won");
        EXPECT_EQ(line.value("hits", -1), 0);
        EXPECT_TRUE(line.value("matches", false));
        EXPECT_GT(line.value("time", 0.0), 5.0);
        for (const char* key : {"x", "z", "yaw"}) {
            // The two defaults differ, so a key missing from both answers fails instead of
            // comparing equal.
            EXPECT_TRUE(same_bits(line.value(key, 1e9), at_end.value(key, -1e9)))
                << key << ": run " << at_end[key] << ", replay " << line[key];
        }
    }
}

TEST_F(ReplayCommandTest, AFileThatIsNoPlayableRunIsRefusedSayingWhy) {
    ASSERT_TRUE(drive(1, 0).is_object());
    std::ifstream in(kept(1), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    // The same run stamped by another build: the checksum made to fit, so only the stamp tells.
    std::string other = good;
    const std::size_t stamp = 6;  // the build's text follows the mark, the format and its length
    other[stamp] = other[stamp] == '9' ? '8' : '9';
    other.resize(other.size() - 4);
    // 32-bit FNV-1a over all that precedes the checksum. The cast to uint8_t matters where char is
    // signed: a byte above 0x7f would otherwise be sign-extended and change the upper bits too.
    std::uint32_t h = 2166136261u;
    for (char ch : other) h = (h ^ static_cast<std::uint8_t>(ch)) * 16777619u;
    // Lowest byte first: 0x11223344 is appended as 44 33 22 11.
    for (int k = 0; k < 4; ++k) other.push_back(static_cast<char>(h >> (8 * k)));
    std::string damaged = good;
    // One flipped bit in the middle, with the old checksum left in place so that it no longer
    // fits.
    damaged[good.size() / 2] ^= 0x40;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"other-build.qvrun", other, "another build"},
        {"damaged.qvrun", damaged, "damaged"},
        {"picture.qvrun", "\x89PNG\r\n\x1a\n", "not a recorded run"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the file is whole before
        // the replay opens it.
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        const Played p = replay(dir / c.name);
        EXPECT_EQ(p.exit_code, 1) << c.name;
        EXPECT_EQ(p.out, "") << c.name;
        EXPECT_NE(p.err.find(c.name), std::string::npos) << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    }
    const Played missing = replay(dir / "none.qvrun");
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("none.qvrun: no such file"), std::string::npos) << missing.err;
}

// A second game on a folder another game holds keeps its runs to itself, as it does its progress.
TEST_F(ReplayCommandTest, ASecondGameOnTheFolderKeepsNoRunThere) {
    qv::testing::GameProcess first(
        QUORVALE_BIN, {"--headless", "--console", "--data-dir", (dir / "run").string()},
        (dir / "first-err.txt").string());
    // Waiting for an answer makes sure the first game is up and has the folder before drive()
    // starts the second one on it.
    ASSERT_NE(first.send(R"({"cmd":"frames","n":1})"), "");
    const json at_end = drive(1, 0);
    ASSERT_TRUE(at_end.is_object()) << "the autopilot did not win";
    EXPECT_FALSE(fs::exists(kept(1)));
    EXPECT_EQ(first.quit(), 0);
}

}  // namespace
