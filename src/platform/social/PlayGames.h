#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qv {

// Google Play Games services as the game uses them, through the platform's social interface.
// Every call returns at once; answers arrive later through the completion, on the game thread.
class PlayGames {
public:
    using Completion = std::function<void(bool success)>;  // may be empty: no answer wanted

    virtual ~PlayGames() = default;

    virtual void enable_debug_log() = 0;
    // Makes the service the game's active social platform; calls before this do nothing.
    virtual void activate() = 0;
    virtual void authenticate(Completion done) = 0;
    virtual bool is_authenticated() const = 0;
    virtual void report_score(std::int64_t score, const std::string& leaderboard_id,
                              Completion done) = 0;
    // `progress` 0..100 percent; 100 completes the achievement.
    virtual void report_achievement(const std::string& achievement_id, double progress,
                                    Completion done) = 0;
    virtual void show_leaderboard(const std::string& leaderboard_id) = 0;
    virtual void show_achievements() = 0;
    virtual void sign_out() = 0;
};

}  // namespace qv
