/*
 * Checks the pedestrians and the triggers that start, stop or time their walks. Entries are played
 * by calling on_trigger_enter directly, and the effects are read from the Animator and from which
 * objects are active or present. Delays run in game time, so the tests step frames up to the exact
 * moment and check on both sides of it.
 */
#include <gtest/gtest.h>

#include "DrivingSceneFixture.h"
#include "level_objects/AtrbiWalk.h"
#include "level_objects/TicketWalking.h"
#include "level_objects/WalkingStop.h"
#include "platform/anim/Animator.h"

namespace qv::test {
namespace {

class TicketWalkingTest : public DrivingSceneFixture {
protected:
    // The two scene objects are built by their member initialisers before this body runs, so their
    // addresses can be linked here, ahead of the first frame.
    TicketWalkingTest() : pedestrian(make("TicketWalker")) {
        anim = &pedestrian.add<Animator>();
        walking = &pedestrian.add<TicketWalking>();
        walking->ParkingWalk = &parking_walk;
        walking->GoText = &go_text;
        go_text.set_active(false);
        frame();
    }
    GameObject& pedestrian;
    GameObject& parking_walk = make("ParkingWalk");
    GameObject& go_text = make("GoText");
    Animator* anim = nullptr;
    TicketWalking* walking = nullptr;
};

TEST_F(TicketWalkingTest, ShowsGoTextAtSixSecondsAndHidesItAtNine) {
    run_for(0.5);
    walking->on_trigger_enter(make("Cone"));
    EXPECT_EQ(anim->trigger_count("TicketWalk"), 0);

    const double t = now();
    walking->on_trigger_enter(*car);
    EXPECT_EQ(anim->trigger_count("TicketWalk"), 1);
    // The check comes before each frame, so the last one inside the loop is made on the frame just
    // before six seconds.
    while (now() < t + 6.0 - 1e-9) {
        EXPECT_FALSE(go_text.active_self()) << "at " << now() - t;
        frame();
    }
    EXPECT_TRUE(go_text.active_self());
    EXPECT_FALSE(parking_walk.active_self());
    while (now() < t + 9.0 - 1e-9) {
        EXPECT_TRUE(go_text.active_self()) << "at " << now() - t;
        frame();
    }
    EXPECT_FALSE(go_text.active_self());
}

TEST_F(TicketWalkingTest, WaitsStandStillWhilePaused) {
    const double t = now();
    walking->on_trigger_enter(*car);
    engine.clock().set_time_scale(0.0f);
    // Ten seconds of real time exceed both waits, yet the text must stay hidden and still appear
    // at t + 6 on the game clock.
    run_for(10.0);
    EXPECT_FALSE(go_text.active_self());
    engine.clock().set_time_scale(1.0f);
    while (!go_text.active_self() && now() < t + 20.0) frame();
    EXPECT_NEAR(now(), t + 6.0, 1e-9);
}

TEST_F(DrivingSceneFixture, WalkingStopReactsToThePedestrianOnlyAndGoesTwoSecondsLater) {
    auto& anim = make("Arbi").add<Animator>();
    GameObject& stop_object = make("WalkingStop");
    auto& stop = stop_object.add<WalkingStop>();
    stop.anim = &anim;
    frame();

    stop.on_trigger_enter(*car);
    // The tag only resembles the right one, ArbiWalkingStop, and must not count.
    stop.on_trigger_enter(make("Cone", "ArbiWalking"));
    // Longer than the two-second delay, so a removal started by mistake would show.
    run_for(3.0);
    EXPECT_FALSE(anim.get_bool("Walikingarbi"));
    ASSERT_TRUE(present("WalkingStop"));

    const double t = now();
    stop.on_trigger_enter(make("Arbi2", "ArbiWalkingStop"));
    EXPECT_TRUE(anim.get_bool("Walikingarbi"));
    while (now() < t + 2.0 - kFrame - 1e-9) frame();
    EXPECT_TRUE(present("WalkingStop"));
    frame();
    EXPECT_FALSE(present("WalkingStop"));
}

TEST_F(DrivingSceneFixture, AtrbiWalkStartsTheWalkForTheCarOnly) {
    GameObject& pedestrian = make("Atrbi");
    // Not linked to the walk by hand; the component has to find the Animator on its own object.
    auto& anim = pedestrian.add<Animator>();
    auto& walk = pedestrian.add<AtrbiWalk>();
    frame();
    walk.on_trigger_enter(make("Cone"));
    EXPECT_FALSE(anim.get_bool("ArbiWalk"));
    walk.on_trigger_enter(*car);
    EXPECT_TRUE(anim.get_bool("ArbiWalk"));
}

}  // namespace
}  // namespace qv::test
