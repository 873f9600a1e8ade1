#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/LevelFile.h"

extern char** environ;

// The soak: the real game, headless, plays its levels one after another with the autopilot as
// fast as it runs, for QV_SOAK_MINUTES minutes of wall time (3 unless set), the way QA drives it
// through the console: each level is loaded, driven to its win, and left with Next level, which
// shows the ads of a won level and the level selection. Its memory (resident set) is read at the
// start, after one minute and at the end; what a long session leaks shows as growth between the
// last two. A minute plays some two hundred levels.

namespace qv::bench {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kMostSecondsPerLevel = 120.0;  // game time before a level counts as not won

// The game next to this binary in the build tree (bench/ and src/ are siblings), unless
// QV_GAME_BINARY names another.
fs::path game_binary() {
    if (const char* p = std::getenv("QV_GAME_BINARY")) return p;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "src" / "quorvale";
}

// A game process answering console lines over pipes.
class ConsoleGame {
public:
    ConsoleGame(const fs::path& binary, const fs::path& data_dir) {
        int to_game[2];
        int from_game[2];
        if (pipe(to_game) != 0) return;
        if (pipe(from_game) != 0) {
            close(to_game[0]);
            close(to_game[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_game[0], 0);
        posix_spawn_file_actions_adddup2(&actions, from_game[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, to_game[1]);
        posix_spawn_file_actions_addclose(&actions, from_game[0]);
        std::vector<std::string> args = {binary.string(), "--headless", "--console", "--data-dir",
                                         data_dir.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int failed =
            posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(to_game[0]);
        close(from_game[1]);
        if (failed) {
            pid_ = -1;
            close(to_game[1]);
            close(from_game[0]);
            return;
        }
        in_ = fdopen(to_game[1], "w");
        out_ = fdopen(from_game[0], "r");
    }

    ~ConsoleGame() {
        if (in_) {
            std::fputs("{\"cmd\":\"quit\"}\n", in_);
            std::fclose(in_);
        }
        if (out_) std::fclose(out_);
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }

    bool running() const { return in_ && out_; }

    // One command and its answer; an answer with "ok":false, or none, throws with the line.
    json send(const json& command) {
        const std::string line = command.dump() + "\n";
        if (std::fputs(line.c_str(), in_) < 0 || std::fflush(in_) != 0) {
            throw std::runtime_error("the game stopped reading: " + command.dump());
        }
        std::string answer;
        for (int c; (c = std::fgetc(out_)) != EOF && c != '\n';) answer.push_back(char(c));
        json reply = json::parse(answer, nullptr, false);
        if (reply.is_discarded() || !reply.value("ok", false)) {
            throw std::runtime_error(command.dump() + " -> " + answer);
        }
        return reply;
    }

    // Resident memory of the game in kB, from the kernel's own count.
    long resident_kb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

std::vector<int> shipped_levels() {
    std::vector<int> out;
    for (int n = 1; n <= 25; ++n) {
        if (fs::exists(level_file_path(n))) out.push_back(n);
    }
    return out;
}

double soak_minutes() {
    const char* v = std::getenv("QV_SOAK_MINUTES");
    const double m = v ? std::atof(v) : 3.0;
    return m > 0 ? m : 3.0;
}

void BM_SoakAutopilotPlay(benchmark::State& state) {
    const fs::path game = game_binary();
    if (!fs::exists(game)) {
        state.SkipWithError(("no game binary at " + game.string()).c_str());
        return;
    }
    const std::vector<int> levels = shipped_levels();
    if (levels.empty()) {
        state.SkipWithError("no level files");
        return;
    }
    const fs::path data = fs::temp_directory_path() / ("qv-soak-" + std::to_string(::getpid()));
    fs::remove_all(data);
    const auto limit = std::chrono::duration<double>(60.0 * soak_minutes());
    // A game that dies mid-line must end this run with a message, not the whole process.
    std::signal(SIGPIPE, SIG_IGN);
    for (auto _ : state) {
        ConsoleGame g(game, data);
        if (!g.running()) {
            state.SkipWithError("cannot start the game");
            break;
        }
        const auto began = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::steady_clock::now() - began; };
        double played = 0;  // game seconds
        long start_kb = -1;
        long minute_kb = -1;
        int won = 0;
        int lost = 0;
        try {
            g.send({{"cmd", "frames"}, {"n", 1}});
            for (std::size_t k = 0; elapsed() < limit; ++k) {
                const int level = levels[k % levels.size()];
                g.send({{"cmd", "set"}, {"key", "Level"}, {"int", level}});
                g.send({{"cmd", "load"}, {"scene", "NewMainScene"}});
                g.send({{"cmd", "frames"}, {"n", 2}});
                if (start_kb < 0) start_kb = g.resident_kb();
                g.send({{"cmd", "autopilot"}, {"on", true}});
                bool done = false;
                for (double t = 0; t < kMostSecondsPerLevel && !done; t += 1.0) {
                    g.send({{"cmd", "frames"}, {"n", 60}});
                    played += 1.0;
                    if (minute_kb < 0 && elapsed() >= std::chrono::minutes(1)) {
                        minute_kb = g.resident_kb();
                    }
                    done = g.send({{"cmd", "active"}, {"name", "LevelCompletePanel"}})
                               .value("active", false);
                }
                if (!done) {
                    ++lost;
                    continue;
                }
                ++won;
                // The won level's panel with its ads, then Next level to the level selection.
                g.send({{"cmd", "seconds"}, {"s", 2}});
                g.send({{"cmd", "press"}, {"action", "NextLevel"}});
                g.send({{"cmd", "seconds"}, {"s", 2}});
                played += 4.0;
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const long end_kb = g.resident_kb();
        state.counters["levels_won"] = won;
        state.counters["levels_not_won"] = lost;
        state.counters["game_minutes"] = played / 60.0;
        state.counters["wall_minutes"] = std::chrono::duration<double>(elapsed()).count() / 60.0;
        state.counters["rss_start_MB"] = start_kb / 1024.0;
        state.counters["rss_end_MB"] = end_kb / 1024.0;
        // End against one minute in: the aim is within 10 % over a ten-minute soak.
        if (minute_kb > 0) {
            state.counters["rss_1min_MB"] = minute_kb / 1024.0;
            state.counters["growth_after_1min_pct"] = 100.0 * (end_kb - minute_kb) / minute_kb;
        }
    }
    fs::remove_all(data);
}
BENCHMARK(BM_SoakAutopilotPlay)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qv::bench
