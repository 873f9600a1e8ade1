/*
 * Steps the simulated service through time by hand and checks what it answers, stores and shows.
 * The usual path is to construct it, call activate(), make requests, move time on with
 * run_seconds() and then read the answers that an Answers object collected. Reports and sign-ins
 * are not answered inside the request itself, so a check made before time moves sees no answer. No
 * test waits on a real clock.
 */
#include "platform/social/SimulatedPlayGames.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Steps in whole frames, as the service sees them in play. Adding 0.5 rounds to the nearest count,
// so a product just under a whole number does not lose a frame: 1.5 s gives 90.5, cut to 90 steps.
void run_seconds(SimulatedPlayGames& pg, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) pg.advance(kFrame);
}

// Collects the answers a completion receives.
struct Answers {
    // One entry for each call, in order of arrival, which tells no answer from a false one and
    // shows a completion that ran twice.
    std::vector<bool> got;
    PlayGames::Completion completion() {
        // The completion holds this object's address, so an Answers must stay alive and in place
        // until the service has answered.
        return [this](bool ok) { got.push_back(ok); };
    }
};

// Gives a service that takes reports at once: activate() signs the player in without any delay to
// step through. The flag is set here whatever the caller passed.
SimulatedPlayGames signed_in_service(SimulatedPlayGamesSettings settings = {}) {
    settings.signed_in_at_start = true;
    SimulatedPlayGames pg(settings);
    pg.activate();
    return pg;
}

TEST(PlayGamesSignIn, CompletesAfterTheDelay) {
    SimulatedPlayGames pg(SimulatedPlayGamesSettings{});  // 1.5 s
    pg.activate();
    Answers answers;
    pg.authenticate(answers.completion());
    EXPECT_TRUE(answers.got.empty()) << "answered from inside authenticate()";
    EXPECT_TRUE(pg.signing_in());

    // 89 frames are about 1.483 s, just short of the delay; the 90th reaches 1.5 s.
    for (int i = 0; i < 89; ++i) pg.advance(kFrame);
    EXPECT_FALSE(pg.is_authenticated());
    pg.advance(kFrame);
    EXPECT_TRUE(pg.is_authenticated());
    EXPECT_EQ(answers.got, std::vector<bool>{true});

    run_seconds(pg, 5.0);
    EXPECT_EQ(answers.got.size(), 1u) << "answered once";
}

TEST(PlayGamesSignIn, FailsWhenTheSettingsSaySo) {
    SimulatedPlayGamesSettings settings;
    settings.sign_in_succeeds = false;
    SimulatedPlayGames pg(settings);
    pg.activate();
    Answers answers;
    pg.authenticate(answers.completion());
    run_seconds(pg, 2.0);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_FALSE(pg.is_authenticated());
}

TEST(PlayGamesSignIn, SecondAuthenticateJoinsTheSignInUnderWay) {
    SimulatedPlayGames pg(SimulatedPlayGamesSettings{});
    pg.activate();
    Answers first, second;
    pg.authenticate(first.completion());
    run_seconds(pg, 1.0);
    pg.authenticate(second.completion());
    // 1.0 s and 0.5 s complete the first sign-in. A wait of its own would keep the second caller
    // until 2.5 s.
    run_seconds(pg, 0.5);
    EXPECT_EQ(first.got, std::vector<bool>{true});
    EXPECT_EQ(second.got, std::vector<bool>{true}) << "no second 1.5 s wait";
}

TEST(PlayGamesSignIn, SignOutCancelsASignInUnderWay) {
    SimulatedPlayGames pg(SimulatedPlayGamesSettings{});
    pg.activate();
    Answers answers;
    pg.authenticate(answers.completion());
    pg.sign_out();
    // Runs past the 1.5 s delay, so a sign-in that survived the sign-out would show up as a second
    // answer or a signed-in player.
    run_seconds(pg, 2.0);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_FALSE(pg.is_authenticated());
}

TEST(PlayGamesSignIn, AlreadySignedInPlayerIsAuthenticatedOnActivate) {
    SimulatedPlayGamesSettings settings;
    settings.signed_in_at_start = true;
    SimulatedPlayGames pg(settings);
    EXPECT_FALSE(pg.is_authenticated());
    pg.activate();
    EXPECT_TRUE(pg.is_authenticated());
}

TEST(PlayGamesActivate, CallsBeforeActivateAreRecordedAndDoNothing) {
    SimulatedPlayGamesSettings settings;
    settings.signed_in_at_start = true;
    SimulatedPlayGames pg(settings);
    Answers answers;
    pg.authenticate(answers.completion());
    pg.report_score(10, "board-1", answers.completion());
    pg.show_achievements();
    run_seconds(pg, 3.0);

    // Before activate() a completion is never called, whereas an activated service without a
    // player answers false.
    EXPECT_TRUE(answers.got.empty());
    EXPECT_FALSE(pg.is_authenticated());
    EXPECT_FALSE(pg.best_score("board-1"));
    EXPECT_FALSE(pg.takes_input());
    // Three requests were made, but one of the queries above is logged too, so adding or removing
    // a query here can change this count.
    ASSERT_EQ(pg.calls().size(), 4u);
    EXPECT_EQ(pg.calls()[1].text(), "report_score(10, board-1, callback)");
    EXPECT_EQ(pg.problems().size(), 3u);
}

// A score report, by the state of the service when it is made.
struct ScoreCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* label;
    bool signed_in;
    bool reports_succeed;
    std::string leaderboard;
    bool expected;
};

// gtest prints the row by its label.
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.label;
}

class ScoreReportTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreReportTest, AnswersLaterAndKeepsOnlySuccesses) {
    const ScoreCase& c = GetParam();
    SimulatedPlayGamesSettings settings;
    settings.signed_in_at_start = c.signed_in;
    settings.reports_succeed = c.reports_succeed;
    SimulatedPlayGames pg(settings);
    pg.activate();

    Answers answers;
    pg.report_score(-5, c.leaderboard, answers.completion());
    EXPECT_TRUE(answers.got.empty()) << "answered from inside report_score()";
    run_seconds(pg, 1.0);
    // Braces make a list of one answer; parentheses would take the bool as a size.
    EXPECT_EQ(answers.got, std::vector<bool>{c.expected});
    EXPECT_EQ(pg.best_score(c.leaderboard),
              c.expected ? std::optional<std::int64_t>(-5) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreReportTest,
    ::testing::Values(ScoreCase{"signed_in", true, true, "board-1", true},
                      ScoreCase{"before_sign_in", false, true, "board-1", false},
                      ScoreCase{"service_failing", true, false, "board-1", false},
                      ScoreCase{"empty_leaderboard_id", true, true, "", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PlayGamesScores, ReportsAfterSignInCompletesSucceed) {
    SimulatedPlayGames pg(SimulatedPlayGamesSettings{});
    pg.activate();
    pg.authenticate({});
    Answers early, late;
    // A report made during the sign-in is not held back for it: it answers false, and 120 is
    // missing from the scores below.
    pg.report_score(120, "board-1", early.completion());
    run_seconds(pg, 1.5);
    pg.report_score(300, "board-1", late.completion());
    pg.report_score(200, "board-1", late.completion());
    run_seconds(pg, 1.0);
    EXPECT_EQ(early.got, std::vector<bool>{false}) << "made before the sign-in answered";
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(late.got, (std::vector<bool>{true, true}));
    EXPECT_EQ(pg.scores("board-1"), (std::vector<std::int64_t>{300, 200}));
    EXPECT_EQ(pg.best_score("board-1"), 300);
}

TEST(PlayGamesAchievements, HighestProgressIsKept) {
    SimulatedPlayGames pg = signed_in_service();
    // The highest value comes second on purpose: keeping the first report would leave 40, keeping
    // the last would leave 20.
    pg.report_achievement("ach-3", 40.0, {});
    pg.report_achievement("ach-3", 100.0, {});
    pg.report_achievement("ach-3", 20.0, {});
    run_seconds(pg, 1.0);
    EXPECT_EQ(pg.achievement_progress("ach-3"), 100.0);
    EXPECT_FALSE(pg.achievement_progress("ach-1"));
}

TEST(PlayGamesAchievements, ProgressOutsidePercentRangeFails) {
    SimulatedPlayGames pg = signed_in_service();
    Answers answers;
    pg.report_achievement("ach-1", 150.0, answers.completion());
    pg.report_achievement("ach-1", -1.0, answers.completion());
    run_seconds(pg, 1.0);
    // Values out of range are refused, not clamped: 150 does not count as 100, and nothing is
    // stored.
    EXPECT_EQ(answers.got, (std::vector<bool>{false, false}));
    EXPECT_FALSE(pg.achievement_progress("ach-1"));
    EXPECT_EQ(pg.problems().size(), 2u);
}

TEST(PlayGamesScreens, LeaderboardTakesInputUntilClosed) {
    SimulatedPlayGames pg = signed_in_service();
    // Reported lowest first, so that 120 above 7 in the rows proves sorting and not order of
    // arrival.
    pg.report_score(7, "board-2", {});
    pg.report_score(120, "board-2", {});
    run_seconds(pg, 1.0);

    pg.show_leaderboard("board-2");
    ASSERT_TRUE(pg.takes_input());
    const std::optional<PlayGamesScreen> screen = pg.screen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->kind, PlayGamesScreen::Kind::leaderboard);
    EXPECT_EQ(screen->id, "board-2");
    ASSERT_EQ(screen->rows.size(), 2u);
    EXPECT_EQ(screen->rows[0].value, "120") << "best first";
    EXPECT_EQ(screen->rows[1].value, "7");

    EXPECT_TRUE(pg.close_screen());
    EXPECT_FALSE(pg.takes_input());
    // The result tells whether there was a screen to close, so a second call returns false.
    EXPECT_FALSE(pg.close_screen());
}

TEST(PlayGamesScreens, AchievementsShowProgress) {
    SimulatedPlayGames pg = signed_in_service();
    pg.report_achievement("ach-1", 100.0, {});
    pg.report_achievement("ach-2", 45.0, {});
    run_seconds(pg, 1.0);
    pg.show_achievements();
    const std::optional<PlayGamesScreen> screen = pg.screen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->rows.size(), 2u);
    // Full progress is shown as a word, anything less here as a percentage without decimals: 45.0
    // becomes "45%".
    EXPECT_EQ(screen->rows[0].value, "Unlocked");
    EXPECT_EQ(screen->rows[1].value, "45%");
}

TEST(PlayGamesScreens, NotShownWhenSignedOut) {
    SimulatedPlayGames pg(SimulatedPlayGamesSettings{});
    pg.activate();
    pg.show_leaderboard("board-1");
    pg.show_achievements();
    EXPECT_FALSE(pg.takes_input());

    SimulatedPlayGames in = signed_in_service();
    // Opens a screen first, so that the sign-out has one to close.
    in.show_achievements();
    in.sign_out();
    EXPECT_FALSE(in.takes_input()) << "signing out closes the screen";
    EXPECT_FALSE(in.is_authenticated());
}

TEST(PlayGamesDebugLog, WritesLinesOnlyOnceEnabled) {
    SimulatedPlayGames pg(SimulatedPlayGamesSettings{});
    pg.activate();
    EXPECT_TRUE(pg.debug_lines().empty());
    pg.enable_debug_log();
    pg.authenticate({});
    run_seconds(pg, 2.0);
    EXPECT_FALSE(pg.debug_lines().empty());
}

TEST(PlayGamesSettings, RejectsBadFieldsByName) {
    SimulatedPlayGamesSettings settings;
    settings.sign_in_delay = -1.0;
    settings.leaderboard_rows = 0;
    const auto problems = check(settings);
    // Both bad fields are reported together, in a fixed order. This must stop the test on a wrong
    // count, since the next lines index the list.
    ASSERT_EQ(problems.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the field's name.
    EXPECT_EQ(problems[0].rfind("play_games.sign_in_delay", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("play_games.leaderboard_rows", 0), 0u) << problems[1];
    // The constructor refuses the same settings by throwing, so no service exists with values that
    // check() rejects here.
    EXPECT_THROW(SimulatedPlayGames{settings}, std::invalid_argument);
}

}  // namespace
}  // namespace qv
