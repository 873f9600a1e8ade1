/*
 * Checks that level objects cope with a scene in which a reference was left unset. Each table
 * entry holds a function that builds one object without that reference, plays its entries and
 * checks that the remaining work is still done. The shared test then counts the expected log line.
 * Since the function gets the running fixture, objects are created inside the test and not when
 * the table is built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "DrivingSceneFixture.h"
#include "level_objects/Barrier.h"
#include "level_objects/Checkpoint.h"
#include "level_objects/CheckpointController.h"
#include "level_objects/FinishLine.h"
#include "level_objects/ParkingImage.h"
#include "level_objects/TicketWalking.h"
#include "level_objects/WalkingStop.h"

namespace qv::test {
namespace {

// A scene set-up that forgot a reference: the object says what is missing, once, and the rest
// of its work goes on.
struct MissingCase {
    const char* name;
    std::function<void(DrivingSceneFixture&)> run;  // builds the object and plays the entries
    std::string line;                               // the one log line expected
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingRefTest : public DrivingSceneFixture,
                       public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingRefTest, ReportsTheMissingFieldOnceAndKeepsGoing) {
    GetParam().run(*this);
    // Exactly one, although the cases run many frames or play an entry twice: repeated use of the
    // missing reference must not repeat the line.
    EXPECT_EQ(log().count(GetParam().line), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    SceneRefs, MissingRefTest,
    ::testing::Values(
        MissingCase{"ParkingImageWithoutImage",
                    [](DrivingSceneFixture& f) {
                        f.add<ParkingImage>("ParkingIndicator");
                        // Set by hand because this scene has no sensors, which also means nothing
                        // clears the flags when it starts.
                        P1::parking1 = P2::parking2 = P3::parking3 = P4::parking4 = true;
                        // Covers the 4 s from the first parked frame to the win request.
                        f.run_for(5.0);
                        // the win still comes; only the fill is skipped
                        EXPECT_EQ(Gamemanager::LevelComplete, 1);
                    },
                    "ParkingImage on 'ParkingIndicator': parking is not set"},
        MissingCase{"ParkingImageWithoutMessageLine",
                    [](DrivingSceneFixture& f) {
                        f.add<ParkingImage>("ParkingIndicator");
                        // Sensor 3 without sensor 2 is the wrong-parking state, the one in which
                        // the indicator wants to write its message. Both flags are static, so both
                        // are given a value here.
                        P3::parking3 = true;
                        P2::parking2 = false;
                        f.run_for(3.0);
                    },
                    "ParkingImage on 'ParkingIndicator': printtex is not set"},
        MissingCase{"FinishLineShortList",
                    [](DrivingSceneFixture& f) {
                        auto& line = f.add<FinishLine>("FinishLine");
                        // Six entries fill indexes 0 to 5, while a full line has eight, so two of
                        // the four to be shown are missing.
                        for (int k = 0; k < 6; ++k) line.finishline.push_back(&f.make("entry"));
                        // Hidden first, so the check below proves that the entries which do exist
                        // are still shown.
                        line.finishline[4]->set_active(false);
                        line.on_trigger_enter(*f.car);
                        line.on_trigger_enter(*f.car);
                        EXPECT_FALSE(line.finishline[0]->active_self());
                        EXPECT_TRUE(line.finishline[4]->active_self());
                    },
                    "FinishLine on 'FinishLine': finishline[7] is not set"},
        MissingCase{"BarrierWithoutSecondObject",
                    [](DrivingSceneFixture& f) {
                        auto& gate = f.add<Barrier>("Gate");
                        gate.barrier1 = &f.make("barrier1");
                        gate.on_trigger_enter(*f.car);
                        // The second entry finds barrier2 missing again and must stay silent about
                        // it.
                        gate.on_trigger_enter(*f.car);
                        f.frame();
                        EXPECT_FALSE(f.present("barrier1"));
                    },
                    "Barrier on 'Gate': barrier2 is not set"},
        MissingCase{"TicketWalkingWithoutGoText",
                    [](DrivingSceneFixture& f) {
                        auto& walk = f.add<TicketWalking>("TicketWalker");
                        GameObject& parking_walk = f.make("ParkingWalk");
                        walk.ParkingWalk = &parking_walk;
                        f.frame();
                        walk.on_trigger_enter(*f.car);
                        // Runs past nine seconds, when the text would be hidden again, so both
                        // uses of the missing GoText are covered by the single line.
                        f.run_for(10.0);
                        EXPECT_FALSE(parking_walk.active_self());
                    },
                    "TicketWalking on 'TicketWalker': GoText is not set"},
        MissingCase{"WalkingStopWithoutAnimator",
                    [](DrivingSceneFixture& f) {
                        auto& stop = f.add<WalkingStop>("WalkingStop");
                        f.frame();
                        stop.on_trigger_enter(f.make("Arbi", "ArbiWalkingStop"));
                        // Half a second more than the removal delay: the object still has to go
                        // although it has no Animator to tell.
                        f.run_for(2.5);
                        EXPECT_FALSE(f.present("WalkingStop"));
                    },
                    "WalkingStop on 'WalkingStop': anim is not set"},
        MissingCase{"CheckpointControllerWithFewArrows",
                    [](DrivingSceneFixture& f) {
                        auto& controller = f.add<CheckpointController>("Checkpoints");
                        controller.CheckpointsList.push_back(&f.add<Checkpoint>("c0"));
                        controller.CheckpointsList.push_back(&f.add<Checkpoint>("c1"));
                        // The first frame selects c0 and the entry then moves on to c1. Both steps
                        // want to aim arrows, but the empty list is reported only once and does
                        // not stop the chain.
                        f.frame();
                        controller.CheckpointsList[0]->on_trigger_enter(*f.car);
                        EXPECT_EQ(controller.CurrentCheckpoint, controller.CheckpointsList[1]);
                    },
                    "CheckpointController on 'Checkpoints': Arrow[0] is not set"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
