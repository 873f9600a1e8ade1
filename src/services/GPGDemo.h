#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qv {

class Plugins;

// Play Games on the service object: sign-in and the four scores when its scene starts, and the
// buttons' operations. Identifiers come from the Plugins beside it.
class GPGDemo : public Component {
public:
    std::string leaderboard;  // set by the scene set-up; nothing reads it

    GPGDemo();
    void start() override;

    void LogIn();
    void OnAddScoreToLeaderBorad1() { submit_score(1); }
    void OnAddScoreToLeaderBorad2() { submit_score(2); }
    void OnAddScoreToLeaderBorad3() { submit_score(3); }
    void OnAddScoreToLeaderBorad4() { submit_score(4); }
    void OnShowLeaderBoard1() { show_leaderboard(1); }
    void OnShowLeaderBoard2() { show_leaderboard(2); }
    void OnShowLeaderBoard3() { show_leaderboard(3); }
    void OnShowLeaderBoard4() { show_leaderboard(4); }
    void OnShowAchievements();
    void OnLogOut();

private:
    // False when the score text is not a number: a set-up error that also ends the start's run
    // of submissions.
    bool submit_score(int leaderboard_number);
    void show_leaderboard(int leaderboard_number);
    const Plugins* plugins() const;
};

}  // namespace qv
