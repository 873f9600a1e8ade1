#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv {

class Engine;

// A command that cannot be carried out; its message becomes the "error" of the answer.
// `details` (an object) adds fields to the answer, such as how far a stopped run got.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
    CommandError(const std::string& message, nlohmann::json details)
        : std::runtime_error(message), details(std::move(details)) {}
    nlohmann::json details;
};

// Reading a command's fields with clear errors ("missing field \"n\"", "field \"n\" must be ...").
namespace args {
const nlohmann::json& field(const nlohmann::json& cmd, const char* name);
long long integer(const nlohmann::json& cmd, const char* name);
double number(const nlohmann::json& cmd, const char* name);
bool boolean(const nlohmann::json& cmd, const char* name);
std::string text(const nlohmann::json& cmd, const char* name);
bool has(const nlohmann::json& cmd, const char* name);
}  // namespace args

// Headless automation: one JSON command per input line, exactly one JSON answer line each,
// {"ok":true,...} or {"ok":false,"error":"..."}. A bad line never stops the console.
// Frames advance only on "frames" and "seconds", each frame 1/60 s.
class Console {
public:
    using Handler = std::function<nlohmann::json(const nlohmann::json& cmd)>;
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Bytes one line may hold (64 KiB, far past any real command): a longer line is answered
    // with an error, and reading it keeps no more than this in memory.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    explicit Console(Engine& engine);

    // Handlers return the answer's extra fields (an object, or null for none) or throw
    // CommandError.
    void add_command(std::string name, Handler handler);
    // A class-wide field readable with {"cmd":"field","name":NAME}.
    void add_field(std::string name, std::function<nlohmann::json()> read);

    std::string handle_line(std::string_view line);
    // Reads until "quit", the application quits, or input ends; returns the exit code (0).
    int run(std::istream& in, std::ostream& out);

    bool finished() const { return finished_; }
    // Runs up to `n` frames; returns how many ran (fewer once the application quits or the
    // command's real-time limit is reached).
    long long run_frames(long long n);

    // Real time one command may take (s): a long "frames" or "seconds" stops there and its
    // answer says how far it got, so a script never hangs on one line.
    double time_limit_seconds = 10.0;
    // When the command being handled must answer by; the limit as text ("10").
    std::chrono::steady_clock::time_point deadline() const { return deadline_; }
    std::string time_limit_text() const;

private:
    void add_store_commands();
    nlohmann::json frames_answer(long long asked, long long ran);

    Engine& engine_;
    std::map<std::string, Handler, std::less<>> commands_;
    std::map<std::string, std::function<nlohmann::json()>, std::less<>> fields_;
    long long line_no_ = 0;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    bool finished_ = false;
};

}  // namespace qv
