/*
 * Checks the level's run clock at two scales. The first test feeds scripted frames straight into a
 * LevelClock and compares its seconds with a count of frames. The second plays level 1 in a fresh
 * headless game for each row, lets the autopilot drive until the complete panel shows, and
 * compares the stored best time with that of the first row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level/Autopilot.h"
#include "level/Gamemanager.h"
#include "level/LevelCatalogue.h"
#include "level/LevelClock.h"
#include "platform/scene/GameObject.h"
#include "state/SaveKeys.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr std::int64_t kTick = 1000;  // GameClock ticks in a frame

TEST(LevelClockTest, RunsFromTheFirstInputWhileNothingHoldsIt) {
    struct Frame {
        bool driving, covered, held, paused;
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        double seconds;
    };
    // The fields run driving, covered, held, paused. The frame with the first input counts too, so
    // still, drive, still, still gives 3 frames, while input under an ad is not remembered for the
    // next frame.
    const Frame still{false, false, false, false}, drive{true, false, false, false};
    const Case cases[] = {
        {"standing still does not start it", {still, still, still}, 0},
        {"the first input starts it, standing on counts", {still, drive, still, still}, 3 * kFrame},
        {"an ad over the game stops it", {drive, {false, true, false, false}, still}, 2 * kFrame},
        {"input under an ad does not start it", {{true, true, false, false}, still}, 0},
        {"paused (no game time) it stands", {drive, {true, false, false, true}, still}, 2 * kFrame},
        {"held (a replay) it stands", {drive, {true, false, true, false}, still}, 2 * kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelClock clock;
        for (const Frame& f : c.frames) {
            clock.held = f.held;
            // A paused frame still calls advance, but with 0 ticks.
            clock.advance(f.paused ? 0 : kTick, f.driving, f.covered);
        }
        EXPECT_NEAR(clock.seconds(), c.seconds, 1e-9);
    }
}

// Level 1 won by the autopilot in the whole game: standing first, pausing and ads over the game
// take nothing from (or add nothing to) the time the panel shows.
TEST(LevelClockTest, TheSameRunTakesTheSameTimeHoweverLongItWaitedToStart) {
    struct Case {
        const char* what;
        int stand_frames;  // before the autopilot takes the wheel
        // The defaults of -1 and 0 match no frame, since the drive counts from 0, so a row that
        // leaves them out has no pause and no ad.
        int pause_at = -1, pause_frames = 0;  // frames into the drive, and how long
        int ad_at = -1, ad_frames = 0;        // a full-screen ad over the game meanwhile
        // The car drives on under an ad while the clock stands: 120 frames at 60 a second make 2.0
        // s less.
        double less = 0;                      // seconds the time is short of the plain run's
    };
    const Case cases[] = {
        {"driving off at once", 0},
        {"after 10 s standing", 600},
        {"paused 4 s on the way", 60, 300, 240},
        {"2 s of the drive under an ad", 0, -1, 0, 300, 120, 2.0},
    };
    // Zero means not measured yet; the first row fills it, so the undisturbed run must stay first.
    double plain = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::HeadlessGame game;
        Engine& engine = game.engine;
        bool ad = false;
        engine.services().full_screen_ad = [&ad] { return ad; };
        engine.store().set_int(keys::Level, 1);
        engine.store().set_int(keys::Car, 0);
        ASSERT_TRUE(engine.scenes().load_now("NewMainScene"));
        for (int f = 0; f < 2 + c.stand_frames; ++f) engine.frame(kFrame);
        Gamemanager* gm = engine.scenes().find_first<Gamemanager>();
        GameObject* car = engine.scenes().find_with_tag("Player");
        ASSERT_TRUE(gm && car);
        EXPECT_FALSE(gm->run_clock.started());
        // The autopilot comes only after the check above, because its input starts the clock.
        car->add<Autopilot>().route = LevelCatalogue::instance().level(1)->route;
        GameObject* panel = engine.scenes().find("LevelCompletePanel", true);
        // At most 40 s of frames, paused ones included.
        for (int f = 0; f < 40 * 60 && !panel->active_self(); ++f) {
            if (f == c.pause_at) gm->Pause();
            if (f == c.pause_at + c.pause_frames) gm->Resume();
            ad = f >= c.ad_at && f < c.ad_at + c.ad_frames;
            engine.frame(kFrame);
        }
        ASSERT_TRUE(panel->active_self());
        const double seconds = engine.store().get_float(keys::level_best_time(1));
        if (plain == 0) plain = seconds;
        // One frame of difference passes, two do not.
        EXPECT_NEAR(seconds, plain - c.less, 1.5 * kFrame);
        // The callback refers to ad, which is destroyed before game, so it is cleared first.
        engine.services().full_screen_ad = nullptr;
    }
    // The pause and the ad begin at frame 300, 5 s in, so a shorter drive would end before them.
    EXPECT_GT(plain, 5.0);
}

}  // namespace
}  // namespace qv
