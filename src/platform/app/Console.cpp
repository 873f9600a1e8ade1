/*
 * Drives the engine from JSON commands, one object per input line, and writes one JSON answer line
 * for each. The constructor fills a table of named handlers; each incoming line is parsed, matched
 * to its handler by "cmd", and the handler's object is merged into the answer. Handlers report bad
 * input by throwing, and the line handler turns exceptions into "ok": false answers, so a failed
 * command does not end the session. A real-time deadline, set for each line, is shared with the
 * frame loop, and a finished flag ends the reading.
 */
#include "platform/app/Console.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>

#include "platform/app/Engine.h"

namespace qv {

using nlohmann::json;

namespace args {

const json& field(const json& cmd, const char* name) {
    auto it = cmd.find(name);
    if (it == cmd.end()) throw CommandError(std::string("missing field \"") + name + "\"");
    return *it;
}

bool has(const json& cmd, const char* name) {
    return cmd.contains(name);
}

// Accepts a float that is written as a whole number, since some JSON writers send 3 as 3.0; 3.5 is
// refused.
long long integer(const json& cmd, const char* name) {
    const json& v = field(cmd, name);
    if (v.is_number_integer()) return v.get<long long>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Below 9e15 (just under 2^53) a double holds whole numbers exactly, so the cast loses
        // nothing.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15) {
            return static_cast<long long>(d);
        }
    }
    throw CommandError(std::string("field \"") + name + "\" must be a whole number");
}

double number(const json& cmd, const char* name) {
    const json& v = field(cmd, name);
    if (!v.is_number()) throw CommandError(std::string("field \"") + name + "\" must be a number");
    return v.get<double>();
}

bool boolean(const json& cmd, const char* name) {
    const json& v = field(cmd, name);
    if (!v.is_boolean()) {
        throw CommandError(std::string("field \"") + name + "\" must be true or false");
    }
    return v.get<bool>();
}

std::string text(const json& cmd, const char* name) {
    const json& v = field(cmd, name);
    if (!v.is_string()) throw CommandError(std::string("field \"") + name + "\" must be a text");
    return v.get<std::string>();
}

}  // namespace args

namespace {

std::int32_t int32_arg(const json& cmd, const char* name) {
    const long long v = args::integer(cmd, name);
    // The range is tested on the wide value, before the cast could change it: 2147483648 is
    // refused instead of being stored as a negative number.
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        throw CommandError(std::string("field \"") + name + "\" must fit in 32 bits");
    }
    return static_cast<std::int32_t>(v);
}

}  // namespace

Console::Console(Engine& engine) : engine_(engine) {
    add_command("frames", [this](const json& cmd) {
        const long long n = args::integer(cmd, "n");
        if (n < 0 || n > 10'000'000) throw CommandError("field \"n\" must be 0 to 10000000");
        return frames_answer(n, run_frames(n));
    });
    add_command("seconds", [this](const json& cmd) {
        const double s = args::number(cmd, "s");
        // Written as a negated range so that a NaN, which fails both comparisons, would be refused
        // too.
        if (!(s >= 0.0 && s <= 100000.0)) throw CommandError("field \"s\" must be 0 to 100000");
        // Rounds to the nearest frame, so a quotient a hair under a whole number does not lose
        // one. With frames of 1/60 s, 0.5 s is 30 frames, 0.01 s is 1 and 0.005 s is 0.
        const long long n = std::llround(s / kFrameSeconds);
        return frames_answer(n, run_frames(n));
    });
    add_command("scene", [this](const json&) {
        return json{{"scene", engine_.scenes().active().name()},
                    {"time_scale", engine_.clock().time_scale()}};
    });
    add_command("load", [this](const json& cmd) {
        const std::string name = args::text(cmd, "scene");
        if (!engine_.scenes().has_scene(name)) throw CommandError("unknown scene \"" + name + "\"");
        engine_.scenes().load(name);
        // A null result adds nothing to the answer, which is then just "ok": true.
        return json();
    });
    add_store_commands();
    add_command("field", [this](const json& cmd) {
        const std::string name = args::text(cmd, "name");
        // Looked up when the command runs, so fields registered after construction are found as
        // well.
        auto it = fields_.find(name);
        if (it == fields_.end()) throw CommandError("unknown field \"" + name + "\"");
        return json{{"value", it->second()}};
    });
    add_command("log", [this](const json&) { return json{{"lines", engine_.log().take_new()}}; });
    add_command("quit", [this](const json&) {
        // Only marks the session as over: this command is still answered, and the reading loop
        // stops before the next line.
        finished_ = true;
        return json();
    });
}

// The saved entries: get, has, set, and the store's own state.
void Console::add_store_commands() {
    add_command("get", [this](const json& cmd) {
        const std::string key = args::text(cmd, "key");
        std::string type = args::has(cmd, "type") ? args::text(cmd, "type") : "int";
        json out;
        if (type == "float") {
            out = json{{"float", engine_.store().get_float(key)}};
        } else if (type == "int") {
            out = json{{"int", engine_.store().get_int(key)}};
        } else {
            throw CommandError("field \"type\" must be \"int\" or \"float\"");
        }
        // The value in effect is not on disk yet: a write of it failed and waits to be retried.
        if (engine_.store().pending(key)) out["pending"] = true;
        return out;
    });
    add_command("has", [this](const json& cmd) {
        return json{{"has", engine_.store().has(args::text(cmd, "key"))}};
    });
    add_command("set", [this](const json& cmd) {
        const std::string key = args::text(cmd, "key");
        if (key.empty()) throw CommandError("field \"key\" must not be empty");
        bool saved = false;
        // With both "int" and "float" present, "int" wins and the other is ignored.
        if (args::has(cmd, "int")) {
            saved = engine_.store().set_int(key, int32_arg(cmd, "int"));
        } else if (args::has(cmd, "float")) {
            const double f = args::number(cmd, "float");
            // Must come before the cast below: converting a double outside float's range is
            // undefined behaviour.
            if (!std::isfinite(f) || std::abs(f) > std::numeric_limits<float>::max()) {
                throw CommandError("field \"float\" must be a finite 32-bit number");
            }
            saved = engine_.store().set_float(key, static_cast<float>(f));
        } else {
            throw CommandError("missing field \"int\" or \"float\"");
        }
        // Acknowledged only once it is committed: a rewrite the store held back is committed now.
        if (saved && engine_.store().pending(key)) saved = engine_.store().flush();
        if (!saved) throw CommandError(engine_.store().last_error());
        // A browser's commit is durable once copied to its storage: the page waits for the copy
        // of this commit before it answers.
        if (const std::uint64_t copy = engine_.store().awaiting_copy(key)) return json{{"copy", copy}};
        return json();
    });
    add_command("store", [this](const json&) {
        const SettingsStore& s = engine_.store();
        return json{{"path", s.path().string()},
                    {"saving", s.persistent()},
                    {"pending", s.pending_count()},
                    {"scratch", s.on_scratch_copy()},
                    {"log_pages", s.log_pages()},
                    {"problem", s.problem()}};
    });
}

void Console::add_command(std::string name, Handler handler) {
    // Registering a name again replaces the earlier handler.
    commands_[std::move(name)] = std::move(handler);
}

void Console::add_field(std::string name, std::function<json()> read) {
    fields_[std::move(name)] = std::move(read);
}

// Returns how many frames ran, which is fewer than `n` when the game asks to quit or the deadline
// passes. Both are tested between frames, so a frame in progress is completed and a slow one can
// overrun the limit.
long long Console::run_frames(long long n) {
    long long i = 0;
    for (; i < n && !engine_.app().quit_requested(); ++i) {
        if (std::chrono::steady_clock::now() >= deadline_) break;
        engine_.frame(kFrameSeconds);
    }
    return i;
}

// Takes the clock after the run, since the caller's run_frames() argument is evaluated first. A
// run cut short by a quit counts as success; one cut short by the deadline is an error that still
// carries the progress. Asked for 600 with 250 run, it reports "frames_run": 250, and those frames
// stay played, so the sender can ask for the other 350.
json Console::frames_answer(long long asked, long long ran) {
    json progress{{"frame", engine_.clock().frame_count()}, {"time", engine_.clock().time()}};
    if (ran == asked || engine_.app().quit_requested()) return progress;
    progress["frames_run"] = ran;
    throw CommandError("stopped after " + time_limit_text() + " s of real time: " +
                           std::to_string(ran) + " of " + std::to_string(asked) + " frames run",
                       progress);
}

std::string Console::time_limit_text() const {
    char limit[32];
    // %g drops trailing zeros: a limit of 2.5 reads "2.5" and not "2.500000".
    std::snprintf(limit, sizeof limit, "%g", time_limit_seconds);
    return limit;
}

std::string Console::handle_line(std::string_view line) {
    // Counts blank, overlong and malformed lines too, so the number in an error matches the line
    // of the input.
    ++line_no_;
    // The ordered type keeps "ok" first, with the handler's fields after it.
    nlohmann::ordered_json answer;
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(time_limit_seconds));
    try {
        // Tested before parsing, because an overlong line arrives here already cut and its JSON
        // would be incomplete.
        if (line.size() > kMaxLineBytes) {
            throw CommandError("line " + std::to_string(line_no_) + ": longer than " +
                               std::to_string(kMaxLineBytes) +
                               " bytes, the most a command line may hold; it is skipped");
        }
        // The \r is in the set so that an empty line with a Windows ending counts as blank.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            throw CommandError("line " + std::to_string(line_no_) +
                               ": empty; a command is one JSON object per line");
        }
        json cmd = json::parse(line);
        if (!cmd.is_object()) throw CommandError("a command must be a JSON object");
        const std::string name = args::text(cmd, "cmd");
        auto it = commands_.find(name);
        if (it == commands_.end()) throw CommandError("unknown command \"" + name + "\"");
        json extra = it->second(cmd);
        answer["ok"] = true;
        if (extra.is_object()) {
            for (auto& [k, v] : extra.items()) answer[k] = v;
        }
    } catch (const json::parse_error& e) {
        answer["ok"] = false;
        answer["error"] =
            "line " + std::to_string(line_no_) + ": not JSON (" + std::string(e.what()) + ")";
    } catch (const CommandError& e) {
        // Starts afresh so that nothing from a partly built success answer remains in the error.
        answer = nlohmann::ordered_json();
        answer["ok"] = false;
        answer["error"] = e.what();
        if (e.details.is_object()) {
            for (auto& [k, v] : e.details.items()) answer[k] = v;
        }
    } catch (const std::exception& e) {
        answer = nlohmann::ordered_json();
        answer["ok"] = false;
        answer["error"] = e.what();
    } catch (...) {
        answer = nlohmann::ordered_json();
        answer["ok"] = false;
        answer["error"] = "the command failed";
    }
    // Lifts the limit, so it applies only while a line is being handled.
    deadline_ = std::chrono::steady_clock::time_point::max();
    // Catches a quit that the game itself requested during the command's frames; the answer still
    // goes out.
    if (engine_.app().quit_requested()) finished_ = true;
    // Indent -1 keeps the answer on one line, with newlines inside texts escaped. Invalid UTF-8 is
    // replaced because the default is to throw, and here that would escape the handlers above.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// The next line of `in` without its newline, cut after `cap` + 1 bytes (the rest of a longer
// line is read and dropped), so one endless line cannot take all memory. False at the end.
bool read_line(std::istream& in, std::string& line, std::size_t cap) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        // Storing one byte beyond `cap` is what marks the line as too long: with a cap of 100, a
        // 500-byte line is kept as 101 bytes and fails the size check, while one of exactly 100
        // passes.
        if (line.size() <= cap) line.push_back(static_cast<char>(c));
    }
    // Reading from the buffer directly bypasses the stream's state, so the end is recorded by
    // hand. A last line without a newline is still returned.
    in.setstate(std::ios::eofbit);
    return any;
}

}  // namespace

int Console::run(std::istream& in, std::ostream& out) {
    std::string line;
    // The flag is tested first, so after a quit the loop does not block waiting for another line.
    while (!finished_ && read_line(in, line, kMaxLineBytes)) {
        // Flushed after each answer so that a program on the other end of a pipe can wait for it
        // before sending its next command.
        out << handle_line(line) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace qv
