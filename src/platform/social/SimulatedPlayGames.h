#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/PlayGames.h"

namespace qv {

struct SimulatedPlayGamesSettings {
    double sign_in_delay = 1.5;    // s from authenticate() to its answer, >= 0
    bool sign_in_succeeds = true;  // false: every sign-in fails (no account, player cancels)
    bool signed_in_at_start =
        false;                    // signed in from an earlier session: authenticated on activate
    double report_delay = 0.5;    // s from a score or achievement report to its answer, >= 0
    bool reports_succeed = true;  // false: reports fail even while signed in (service down)
    std::string player_name = "Player";  // the local player's name on the leaderboard screen
    int leaderboard_rows = 10;           // scores listed on the leaderboard screen, >= 1
};

// One line per bad field ("play_games.sign_in_delay = -1 must be >= 0 seconds"); empty when usable.
std::vector<std::string> check(const SimulatedPlayGamesSettings& settings);

// One call the game made, in order, queries included.
struct PlayGamesCall {
    std::string name;               // the interface's method name
    std::vector<std::string> args;  // as text

    std::string text() const;  // "report_score(120, board-1, callback)"
    bool operator==(const PlayGamesCall&) const = default;
};

struct PlayGamesScreenRow {
    std::string label;  // "1. Player" on a leaderboard; the achievement id on the achievements
    std::string value;  // "1200"; "45%" or "Unlocked"
};

// The service's own screen over the game, as the renderer draws it. Takes input until closed.
struct PlayGamesScreen {
    enum class Kind { leaderboard, achievements };
    Kind kind = Kind::leaderboard;
    std::string id;                        // the leaderboard's id; empty for achievements
    std::string title;                     // "Leaderboard board-1" or "Achievements"
    std::vector<PlayGamesScreenRow> rows;  // empty: nothing reported yet
};

// The desktop Play Games service: sign-in after a delay (or failing, per settings), leaderboards
// and achievements kept in memory for this run, and its two screens as overlay state. Answers
// come only from advance(), never from inside a call. Calls before activate() are recorded and
// do nothing; their completions are never called.
class SimulatedPlayGames final : public PlayGames {
public:
    // Throws std::invalid_argument naming each bad field.
    explicit SimulatedPlayGames(const SimulatedPlayGamesSettings& settings);

    void enable_debug_log() override;
    void activate() override;
    // Already signed in: answers true on the next advance(). While a sign-in is under way the
    // completion joins it.
    void authenticate(Completion done) override;
    bool is_authenticated() const override;
    // Succeeds when signed in at the call (and reports_succeed); the score is kept when answered.
    void report_score(std::int64_t score, const std::string& leaderboard_id,
                      Completion done) override;
    // Progress never goes down: the highest reported is kept. Outside 0..100 fails.
    void report_achievement(const std::string& achievement_id, double progress,
                            Completion done) override;
    // Opens the screen only while signed in (the real service would ask to sign in first).
    void show_leaderboard(const std::string& leaderboard_id) override;
    void show_achievements() override;
    // Cancels a sign-in under way (it answers false) and closes an open screen.
    void sign_out() override;

    // Once per frame with real (unscaled) frame seconds; negative or NaN counts as 0.
    void advance(double real_seconds);

    bool active() const { return active_; }
    bool debug_log_enabled() const { return debug_log_; }
    bool signing_in() const { return sign_in_.has_value(); }

    std::optional<PlayGamesScreen> screen() const;
    bool takes_input() const { return screen_.has_value(); }
    bool close_screen();  // false when no screen is open

    std::optional<std::int64_t> best_score(const std::string& leaderboard_id) const;
    std::vector<std::int64_t> scores(const std::string& leaderboard_id) const;  // report order
    std::optional<double> achievement_progress(const std::string& achievement_id) const;

    const std::vector<PlayGamesCall>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    // The service's own debug lines, written once enable_debug_log() was called.
    const std::vector<std::string>& debug_lines() const { return debug_lines_; }
    // Bad input and ignored calls, one readable line each.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    // What the service keeps when a successful report is answered.
    struct Keep {
        enum class Kind { nothing, score, achievement };
        Kind kind = Kind::nothing;
        std::string id;
        std::int64_t score = 0;
        double progress = 0.0;
    };
    struct Answer {
        std::int64_t due = 0;
        std::uint64_t order = 0;  // call order among answers due at the same tick
        bool success = false;
        Completion done;
        Keep keep;
    };
    struct SignIn {
        std::int64_t due = 0;
        bool succeeds = false;
        std::vector<Completion> waiting;
    };
    struct Board {
        std::vector<std::int64_t> scores;
    };

    void record(std::string name, std::vector<std::string> args = {}) const;
    void problem(std::string line) const;
    void debug(std::string line);
    bool ignored_before_activate(const std::string& what) const;
    void answer_later(std::int64_t delay, bool success, Completion done, Keep keep);

    SimulatedPlayGamesSettings settings_;
    std::int64_t now_ = 0;  // microseconds
    std::uint64_t next_order_ = 0;
    bool active_ = false;
    bool debug_log_ = false;
    bool signed_in_ = false;
    std::optional<SignIn> sign_in_;
    std::vector<Answer> answers_;
    std::map<std::string, Board> boards_;
    std::map<std::string, double> achievements_;
    std::optional<PlayGamesScreen::Kind> screen_;
    std::string screen_id_;
    mutable std::vector<PlayGamesCall> calls_;
    mutable std::vector<std::string> problems_;
    std::vector<std::string> debug_lines_;
};

}  // namespace qv
