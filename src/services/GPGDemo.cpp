/*
 * Connects the service object to Play Games: it signs in at the start, sends scores and opens the
 * leaderboard and achievement screens. The numbered operations all pass through submit_score or
 * show_leaderboard, which take ids and score texts from the Plugins on the same object. Without a
 * Play Games service, each operation does nothing.
 */
#include "services/GPGDemo.h"

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/social/PlayGames.h"
#include "services/Plugins.h"
#include "services/ScoreText.h"

namespace qv {

GPGDemo::GPGDemo() {
    bind("LogIn", &GPGDemo::LogIn);
    bind("OnAddScoreToLeaderBorad1", &GPGDemo::OnAddScoreToLeaderBorad1);
    bind("OnAddScoreToLeaderBorad2", &GPGDemo::OnAddScoreToLeaderBorad2);
    bind("OnAddScoreToLeaderBorad3", &GPGDemo::OnAddScoreToLeaderBorad3);
    bind("OnAddScoreToLeaderBorad4", &GPGDemo::OnAddScoreToLeaderBorad4);
    bind("OnShowLeaderBoard1", &GPGDemo::OnShowLeaderBoard1);
    bind("OnShowLeaderBoard2", &GPGDemo::OnShowLeaderBoard2);
    bind("OnShowLeaderBoard3", &GPGDemo::OnShowLeaderBoard3);
    bind("OnShowLeaderBoard4", &GPGDemo::OnShowLeaderBoard4);
    bind("OnShowAchievements", &GPGDemo::OnShowAchievements);
    bind("OnLogOut", &GPGDemo::OnLogOut);
}

const Plugins* GPGDemo::plugins() const {
    // Null when the object carries no Plugins; the callers check for it.
    return object().get<Plugins>();
}

void GPGDemo::start() {
    PlayGames* pg = engine().services().play_games;
    if (!pg) return;
    pg->enable_debug_log();
    pg->activate();
    LogIn();
    // Sign-in completes later, so these send only for a player who is signed in already.
    for (int n = 1; n <= 4; ++n) {
        // If the text of score 2 is not a number, scores 3 and 4 are not sent either.
        if (!submit_score(n)) break;
    }
}

void GPGDemo::LogIn() {
    // The result is ignored here; submit_score asks for the sign-in state itself each time.
    if (PlayGames* pg = engine().services().play_games) pg->authenticate([](bool) {});
}

bool GPGDemo::submit_score(int n) {
    PlayGames* pg = engine().services().play_games;
    const Plugins* p = plugins();
    // Being unable to send counts as success, so a player who is not signed in does not end the
    // loop in start(). The score text is not even parsed in that case.
    if (!pg || !p || !pg->is_authenticated()) return true;
    const auto score = parse_score_text(p->leaderboard_score(n));
    if (!score) return false;
    // The callback may run after this component is gone, so it captures the log and not `this`.
    DebugLog* debug = &log();
    pg->report_score(static_cast<std::int64_t>(*score), p->leaderboard_id(n), [debug](bool ok) {
        debug->write(ok ? "Update Score Success" : "Update Score Fail");
    });
    return true;
}

void GPGDemo::show_leaderboard(int n) {
    PlayGames* pg = engine().services().play_games;
    const Plugins* p = plugins();
    if (pg && p) pg->show_leaderboard(p->leaderboard_id(n));
}

void GPGDemo::OnShowAchievements() {
    if (PlayGames* pg = engine().services().play_games) pg->show_achievements();
}

void GPGDemo::OnLogOut() {
    if (PlayGames* pg = engine().services().play_games) pg->sign_out();
}

}  // namespace qv
