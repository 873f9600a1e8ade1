/*
 * Imitates the games service in memory. Each interface call is recorded, misuse is described in
 * problems_, and answers are queued with a due time on an internal clock instead of being given at
 * once. advance moves that clock; it is where completions run and where accepted scores and
 * achievement progress are stored. Calls other than enable_debug_log and activate have no effect
 * until activate, and reports and screens also need a signed-in player. screen() builds its rows
 * from the stored results whenever it is asked.
 */
#include "platform/social/SimulatedPlayGames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace qv {

namespace {

// Whole ticks keep sums exact. A frame of 1/60 s rounds to 16667, so 60 frames give 1000020, just
// past a delay of 1000000. Negative, NaN and infinite times count as 0, so the clock cannot run
// backwards.
std::int64_t to_ticks(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    return std::llround(seconds * 1e6);  // microseconds; 60 frames of 1/60 s reach 1 s
}

std::string callback_arg(const PlayGames::Completion& done) {
    return done ? "callback" : "no callback";
}

std::string number_text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// Gathers every problem instead of stopping at the first; an empty result means the settings are
// usable.
std::vector<std::string> check(const SimulatedPlayGamesSettings& s) {
    std::vector<std::string> out;
    auto seconds = [&](const char* field, double value) {
        // Written as a negated condition so that NaN is rejected as well.
        if (!(std::isfinite(value) && value >= 0.0)) {
            out.push_back(std::string("play_games.") + field + " = " + number_text(value) +
                          " must be >= 0 seconds");
        }
    };
    seconds("sign_in_delay", s.sign_in_delay);
    seconds("report_delay", s.report_delay);
    // screen() casts this value to an unsigned size, where a negative number would turn into a
    // huge row limit.
    if (s.leaderboard_rows < 1) {
        out.push_back("play_games.leaderboard_rows = " + std::to_string(s.leaderboard_rows) +
                      " must be >= 1");
    }
    return out;
}

std::string PlayGamesCall::text() const {
    std::string out = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        out += args[i];
    }
    return out + ")";
}

SimulatedPlayGames::SimulatedPlayGames(const SimulatedPlayGamesSettings& settings)
    : settings_(settings) {
    // Throws with all the problems in one message, so the rest of the class can rely on valid
    // delays and row counts.
    const std::vector<std::string> problems = check(settings);
    if (!problems.empty()) {
        std::string message = "SimulatedPlayGames settings rejected:";
        for (const std::string& p : problems) message += "\n  " + p;
        throw std::invalid_argument(message);
    }
}

// Const so that queries such as is_authenticated are recorded too.
void SimulatedPlayGames::record(std::string name, std::vector<std::string> args) const {
    calls_.push_back(PlayGamesCall{std::move(name), std::move(args)});
}

void SimulatedPlayGames::problem(std::string line) const {
    problems_.push_back("play_games: " + std::move(line));
}

void SimulatedPlayGames::debug(std::string line) {
    if (debug_log_) debug_lines_.push_back("[Play Games] " + std::move(line));
}

// True tells the caller to return at once. The completion is then dropped without an answer, but
// the call is already in the record, since callers record before they ask.
bool SimulatedPlayGames::ignored_before_activate(const std::string& what) const {
    if (active_) return false;
    problem(what + ": called before activate; ignored");
    return true;
}

void SimulatedPlayGames::answer_later(std::int64_t delay, bool success, Completion done,
                                      Keep keep) {
    // The running order number settles ties between answers due at the same tick. Even a delay of
    // 0 waits for the next advance, so no completion runs inside the call that passed it.
    answers_.push_back(
        Answer{now_ + delay, next_order_++, success, std::move(done), std::move(keep)});
}

void SimulatedPlayGames::enable_debug_log() {
    record("enable_debug_log");
    debug_log_ = true;
    debug("debug log on");
}

void SimulatedPlayGames::activate() {
    record("activate");
    // A repeated activate changes nothing; in particular it does not sign the player back in after
    // a sign_out.
    if (active_) return;
    active_ = true;
    if (settings_.signed_in_at_start) signed_in_ = true;
    debug(signed_in_ ? "activated; player already signed in" : "activated");
}

void SimulatedPlayGames::authenticate(Completion done) {
    record("authenticate", {callback_arg(done)});
    if (ignored_before_activate("authenticate")) return;
    if (signed_in_) {
        answer_later(0, true, std::move(done), Keep{});
        return;
    }
    // Calls made while a sign-in is under way join it and share its due time and result, both
    // fixed by the first call.
    if (!sign_in_) {
        sign_in_ = SignIn{now_ + to_ticks(settings_.sign_in_delay), settings_.sign_in_succeeds, {}};
        debug("signing in");
    }
    // Empty completions are left out because advance calls those waiting here without testing
    // them.
    if (done) sign_in_->waiting.push_back(std::move(done));
}

bool SimulatedPlayGames::is_authenticated() const {
    record("is_authenticated");
    return active_ && signed_in_;
}

void SimulatedPlayGames::report_score(std::int64_t score, const std::string& leaderboard_id,
                                      Completion done) {
    record("report_score", {std::to_string(score), leaderboard_id, callback_arg(done)});
    if (ignored_before_activate("report_score")) return;
    const std::string what =
        "report_score " + std::to_string(score) + " to \"" + leaderboard_id + "\"";
    // The outcome is settled now, not when the answer is due, so a sign_out in between does not
    // undo an accepted report. A failure caused by reports_succeed alone adds no problem line, as
    // the caller did nothing wrong.
    bool ok = signed_in_ && settings_.reports_succeed;
    if (leaderboard_id.empty()) {
        problem(what + ": leaderboard id is empty; fails");
        ok = false;
    } else if (!signed_in_) {
        problem(what + ": not signed in; fails");
    }
    Keep keep;
    // Filled only for a successful report; advance stores it when the answer falls due, so the
    // score is not visible before then.
    if (ok) keep = Keep{Keep::Kind::score, leaderboard_id, score, 0.0};
    answer_later(to_ticks(settings_.report_delay), ok, std::move(done), std::move(keep));
}

void SimulatedPlayGames::report_achievement(const std::string& achievement_id, double progress,
                                            Completion done) {
    record("report_achievement", {achievement_id, number_text(progress), callback_arg(done)});
    if (ignored_before_activate("report_achievement")) return;
    const std::string what = "report_achievement \"" + achievement_id + "\"";
    bool ok = signed_in_ && settings_.reports_succeed;
    // Only the first matching problem is noted, with the id checked before the progress and the
    // progress before the sign-in.
    if (achievement_id.empty()) {
        problem(what + ": achievement id is empty; fails");
        ok = false;
    } else if (!(std::isfinite(progress) && progress >= 0.0 && progress <= 100.0)) {
        problem(what + ": progress " + number_text(progress) + " is outside 0..100; fails");
        ok = false;
    } else if (!signed_in_) {
        problem(what + ": not signed in; fails");
    }
    Keep keep;
    if (ok) keep = Keep{Keep::Kind::achievement, achievement_id, 0, progress};
    answer_later(to_ticks(settings_.report_delay), ok, std::move(done), std::move(keep));
}

void SimulatedPlayGames::show_leaderboard(const std::string& leaderboard_id) {
    record("show_leaderboard", {leaderboard_id});
    if (ignored_before_activate("show_leaderboard")) return;
    if (!signed_in_) {
        problem("show_leaderboard \"" + leaderboard_id + "\": not signed in; not shown");
        return;
    }
    if (leaderboard_id.empty()) {
        problem("show_leaderboard: leaderboard id is empty; not shown");
        return;
    }
    // Only the kind and the id are kept, and they replace any screen already open.
    screen_ = PlayGamesScreen::Kind::leaderboard;
    screen_id_ = leaderboard_id;
}

void SimulatedPlayGames::show_achievements() {
    record("show_achievements");
    if (ignored_before_activate("show_achievements")) return;
    if (!signed_in_) {
        problem("show_achievements: not signed in; not shown");
        return;
    }
    screen_ = PlayGamesScreen::Kind::achievements;
    screen_id_.clear();
}

void SimulatedPlayGames::sign_out() {
    record("sign_out");
    if (ignored_before_activate("sign_out")) return;
    // Reports already queued keep their outcome and are still answered.
    signed_in_ = false;
    screen_.reset();
    if (sign_in_) {
        // The cancelled sign-in still answers, with false, on the next advance.
        for (Completion& done : sign_in_->waiting) answer_later(0, false, std::move(done), Keep{});
        sign_in_.reset();
    }
    debug("signed out");
}

void SimulatedPlayGames::advance(double real_seconds) {
    now_ += to_ticks(real_seconds);

    // Collect first: a completion may call back in, and what it starts waits for a later frame.
    std::vector<Completion> sign_in_waiting;
    bool sign_in_result = false;
    // The sign-in is settled before any completion runs, so callbacks already see the new state
    // from is_authenticated.
    if (sign_in_ && now_ >= sign_in_->due) {
        sign_in_result = sign_in_->succeeds;
        signed_in_ = sign_in_result;
        // Moved out and reset before the callbacks, so a completion that calls authenticate again
        // starts a fresh sign-in instead of growing the list being walked.
        sign_in_waiting = std::move(sign_in_->waiting);
        sign_in_.reset();
        debug(sign_in_result ? "sign-in succeeded" : "sign-in failed");
    }

    std::vector<Answer> due;
    // Answers not yet due stay in front and the due ones move to the back. At now = 500, dues of
    // 300, 900 and 500 leave 900 queued and take out 300 and 500.
    auto split = std::stable_partition(answers_.begin(), answers_.end(),
                                       [&](const Answer& a) { return a.due > now_; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(answers_.end()));
    answers_.erase(split, answers_.end());
    // One long advance can cover several due times, so answers are put in the order they would
    // have come in; equal times follow the order of the calls.
    std::sort(due.begin(), due.end(), [](const Answer& a, const Answer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });

    // Sign-in completions run ahead of all report answers from the same advance, whatever their
    // due times.
    for (Completion& done : sign_in_waiting) done(sign_in_result);
    for (Answer& a : due) {
        // The result is stored before its completion runs, so the callback can read it back, and
        // it is stored even when no completion was given.
        if (a.keep.kind == Keep::Kind::score) {
            boards_[a.keep.id].scores.push_back(a.keep.score);
        } else if (a.keep.kind == Keep::Kind::achievement) {
            double& kept = achievements_[a.keep.id];  // a new entry starts at 0
            // Progress never drops: a report of 40 after 60 leaves 60.
            kept = std::max(kept, a.keep.progress);
        }
        if (a.done) a.done(a.success);
    }
}

std::optional<PlayGamesScreen> SimulatedPlayGames::screen() const {
    if (!screen_) return std::nullopt;
    PlayGamesScreen s;
    s.kind = *screen_;
    s.id = screen_id_;
    if (s.kind == PlayGamesScreen::Kind::leaderboard) {
        s.title = "Leaderboard " + screen_id_;
        std::vector<std::int64_t> sorted = scores(screen_id_);
        // Sorts a copy, so the stored scores stay in the order they arrived. With 50, 200 and 120
        // and a limit of 2 rows, the board shows 200 as number 1 and 120 as number 2.
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        const std::size_t rows =
            std::min(sorted.size(), static_cast<std::size_t>(settings_.leaderboard_rows));
        for (std::size_t i = 0; i < rows; ++i) {
            s.rows.push_back(
                {std::to_string(i + 1) + ". " + settings_.player_name, std::to_string(sorted[i])});
        }
    } else {
        s.title = "Achievements";
        for (const auto& [id, progress] : achievements_) {
            char percent[16];
            // Rounded down first, because the format alone would show 99.6 as 100% while the
            // achievement is still locked.
            std::snprintf(percent, sizeof percent, "%.0f%%", std::floor(progress));
            s.rows.push_back({id, progress >= 100.0 ? "Unlocked" : percent});
        }
    }
    return s;
}

bool SimulatedPlayGames::close_screen() {
    // The result tells whether a screen was open to close.
    if (!screen_) return false;
    screen_.reset();
    return true;
}

std::optional<std::int64_t> SimulatedPlayGames::best_score(
    const std::string& leaderboard_id) const {
    // Uses find, since indexing would add an empty board and cannot be done in a const method. The
    // empty test keeps max_element from returning an end iterator that is then read.
    auto it = boards_.find(leaderboard_id);
    if (it == boards_.end() || it->second.scores.empty()) return std::nullopt;
    return *std::max_element(it->second.scores.begin(), it->second.scores.end());
}

std::vector<std::int64_t> SimulatedPlayGames::scores(const std::string& leaderboard_id) const {
    auto it = boards_.find(leaderboard_id);
    return it == boards_.end() ? std::vector<std::int64_t>{} : it->second.scores;
}

std::optional<double> SimulatedPlayGames::achievement_progress(
    const std::string& achievement_id) const {
    auto it = achievements_.find(achievement_id);
    // No value means nothing was ever accepted for this id, unlike an accepted report of 0, which
    // returns 0.
    if (it == achievements_.end()) return std::nullopt;
    return it->second;
}

}  // namespace qv
