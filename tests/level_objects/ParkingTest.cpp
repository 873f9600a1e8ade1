/*
 * Checks how a level is won: by parking on four sensors, by reaching a goal, and what crossing a
 * finish line shows and hides. The sensors set static flags, the indicator reads them each frame,
 * fills the progress image and sends the win request through Gamemanager::LevelComplete. Since
 * those flags are not tied to one sensor object, a frame must run after the sensors are added and
 * before any entry is played. Times are measured in game time with now().
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "DrivingSceneFixture.h"
#include "level_objects/FinishLine.h"
#include "level_objects/ParkingImage.h"
#include "level_objects/ParkingSensors.h"
#include "level_objects/lvlComplete.h"
#include "platform/ui/Widgets.h"

namespace qv::test {
namespace {

// A parking bay: the four sensors, the indicator with its message line and progress image.
class ParkingBayTest : public DrivingSceneFixture {
protected:
    // The indicator is linked before the frame at the end, so it never runs without its message
    // line and image.
    ParkingBayTest()
        : p1(add<P1>("P1")),
          p2(add<P2>("P2")),
          p3(add<P3>("P3")),
          p4(add<P4>("P4")),
          indicator(add<ParkingImage>("ParkingIndicator")),
          message(add<Text>("printtex")),
          progress(add<Image>("parking")) {
        progress.fill_amount = 0.0f;
        indicator.printtex = &message;
        indicator.parking = &progress;
        frame();  // scene start: the sensors clear their flags
    }

    // Sensors are numbered from 1 to 4 as in their class names, hence the - 1 for the array. Any
    // other number would read outside it.
    void enter(int sensor, GameObject& who) {
        Component* sensors[] = {&p1, &p2, &p3, &p4};
        sensors[sensor - 1]->on_trigger_enter(who);
    }
    void enter(int sensor) { enter(sensor, *car); }
    bool any_flag() const { return P1::parking1 || P2::parking2 || P3::parking3 || P4::parking4; }

    P1& p1;
    P2& p2;
    P3& p3;
    P4& p4;
    ParkingImage& indicator;
    Text& message;
    Image& progress;
};

struct OrderCase {
    const char* name;
    std::array<int, 4> order;
    int gap_frames;  // frames between two entries
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class ParkingOrderTest : public ParkingBayTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ParkingOrderTest, FillsThenRequestsTheWinFourSecondsAfterEachParkedFrame) {
    const OrderCase& c = GetParam();
    EXPECT_FALSE(any_flag());
    for (std::size_t k = 0; k < c.order.size(); ++k) {
        enter(c.order[k]);
        // No frames are run after the last entry, so that the first parked frame can be caught and
        // timed on its own.
        if (k + 1 < c.order.size()) {
            // With a gap of 0 no frame runs here, and all four entries fall in the same step.
            frames(c.gap_frames);
            EXPECT_EQ(progress.fill_amount, 0.0f) << "filling before the fourth sensor";
            EXPECT_FALSE(indicator.parked);
        }
    }

    // The frame after the fourth entry is the first parked one.
    frame();
    const double parked_at = now();
    EXPECT_TRUE(indicator.parked);
    EXPECT_GT(progress.fill_amount, 0.0f);

    std::vector<double> parked_frames{parked_at};
    // Negative means not full yet; only the first full frame is recorded.
    double full_at = -1.0;
    // The limit of 400 frames ends the loop if parking never completes, so the test fails instead
    // of hanging.
    while (indicator.parked && parked_frames.size() < 400) {
        if (full_at < 0.0 && progress.fill_amount >= 1.0f) full_at = now();
        EXPECT_TRUE(P1::parking1 && P2::parking2 && P3::parking3 && P4::parking4);
        frame();
        parked_frames.push_back(now());  // a DelayTime run starts in the completing frame too
    }
    // Full after 1 / 0.3 = 3.33 s; the next frame completes and clears every flag.
    EXPECT_NEAR(full_at - parked_at, 1.0 / 0.3, 2 * kFrame);
    EXPECT_FALSE(any_flag());
    EXPECT_FALSE(indicator.parked);
    EXPECT_EQ(log().count("LevelCompleteeeeeeeeeeeeeeeeeeeeeeeee"), 1u);
    EXPECT_EQ(Gamemanager::LevelComplete, 0) << "no win before 4 s";

    // The controller clears the request each frame; it comes again for every parked frame.
    std::vector<double> requests;
    // Parking completes about 3.33 s after parked_at and the last request follows 4 s later, at
    // roughly 7.4 s, so 9 s covers them all.
    while (now() < parked_at + 9.0) {
        frame();
        if (Gamemanager::LevelComplete == 1) {
            requests.push_back(now());
            Gamemanager::LevelComplete = 0;
        }
    }
    // Must hold before the loop, which indexes parked_frames by the number of requests.
    ASSERT_EQ(requests.size(), parked_frames.size());
    for (std::size_t k = 0; k < requests.size(); ++k) {
        EXPECT_NEAR(requests[k], parked_frames[k] + 4.0, 1e-9) << "request " << k;
    }
    EXPECT_FALSE(progress.enabled()) << "the progress image is hidden with the first win";
}

INSTANTIATE_TEST_SUITE_P(
    AnyOrder, ParkingOrderTest,
    ::testing::Values(OrderCase{"AllInOneStep", {1, 2, 3, 4}, 0},
                      OrderCase{"Reversed", {4, 3, 2, 1}, 30},
                      // 3 before 2 shows the wrong-parking message, and still parks
                      OrderCase{"ThreeBeforeTwo", {3, 1, 4, 2}, 90},
                      OrderCase{"SlowEntries", {2, 4, 1, 3}, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParkingBayTest, SensorsOneThreeFourOnlyShowTheMessageAndNeverWin) {
    enter(1);
    enter(3);
    enter(4);
    frame();
    EXPECT_EQ(message.text, ParkingImage::kWrongParking);
    // Far longer than the 4 s wait, so a win that was merely late would still be caught.
    run_for(10.0);
    EXPECT_FALSE(indicator.parked);
    EXPECT_EQ(progress.fill_amount, 0.0f);
    EXPECT_EQ(Gamemanager::LevelComplete, 0);
}

TEST_F(ParkingBayTest, MessageClearsWithinTwoSecondsOfTheLastWrongFrame) {
    enter(1);
    enter(4);
    enter(3);
    for (int k = 0; k < 30; ++k) {
        frame();
        EXPECT_EQ(message.text, ParkingImage::kWrongParking) << "wrong frame " << k;
    }
    // Sensor 2 is entered with no frame in between, so this is the time of the last frame with the
    // wrong combination, and the two seconds count from it.
    const double last_wrong = now();
    enter(2);
    while (now() < last_wrong + 2.0 - 1e-9) frame();
    EXPECT_EQ(message.text, "");
    EXPECT_TRUE(indicator.parked) << "entering sensor 2 afterwards still parks the car";
    EXPECT_GT(progress.fill_amount, 0.0f);
}

TEST_F(ParkingBayTest, PauseHoldsTheFillAndTheWinWait) {
    for (int k = 1; k <= 4; ++k) enter(k);
    frame();
    const double parked_at = now();
    run_for(1.0);
    // After one second the image is only partly full, which leaves room to see both that the pause
    // holds it and that it grows again afterwards.
    const float fill = progress.fill_amount;

    engine.clock().set_time_scale(0.0f);
    run_for(6.0);  // longer than the 4 s wait, in frames of real time
    EXPECT_EQ(progress.fill_amount, fill);
    EXPECT_EQ(Gamemanager::LevelComplete, 0);
    // The game clock has not moved during the pause, which is why the win below is still expected
    // at parked_at + 4.0.
    EXPECT_NEAR(now(), parked_at + 1.0, 1e-9);

    engine.clock().set_time_scale(1.0f);
    frame();
    EXPECT_GT(progress.fill_amount, fill);
    while (Gamemanager::LevelComplete == 0 && now() < parked_at + 10.0) frame();
    EXPECT_NEAR(now(), parked_at + 4.0, 1e-9) << "4 s of game time after the first parked frame";
}

TEST_F(ParkingBayTest, OtherObjectsOnlyLogTheSensorNumber) {
    // Carries a tag other than the car's; the sensors log their number for it but must leave their
    // flags alone.
    GameObject& cart = make("Cart", "Untagged");
    for (int k = 1; k <= 4; ++k) enter(k, cart);
    for (const char* n : {"1", "2", "3", "4"}) EXPECT_EQ(log().count(n), 1u) << n;
    EXPECT_FALSE(any_flag());
    run_for(1.0);
    EXPECT_FALSE(indicator.parked);
    EXPECT_EQ(message.text, "");

    enter(3);  // the car logs the number as well, and sets the flag
    EXPECT_EQ(log().count("3"), 2u);
    EXPECT_TRUE(P3::parking3);
}

TEST_F(DrivingSceneFixture, GoalRequestsTheWinInTheSameStepForTheCarOnly) {
    auto& goal = add<lvlComplete>("Goal");
    frame();
    goal.on_trigger_enter(make("Cart"));
    EXPECT_EQ(Gamemanager::LevelComplete, 0);
    goal.on_trigger_enter(*car);
    // No frame runs between the entry and this check, so the request has to be made inside the
    // entry itself.
    EXPECT_EQ(Gamemanager::LevelComplete, 1);
}

TEST_F(DrivingSceneFixture, FinishLineCrossedTwiceLeavesFirstFourHiddenAndLastFourShown) {
    auto& line = add<FinishLine>("FinishLine");
    for (int k = 0; k < 8; ++k) {
        GameObject& entry = make("finishline[" + std::to_string(k) + "]");
        // Starts as the reverse of the expected result, so each of the eight entries has to change
        // on the first pass.
        entry.set_active(k < 4);
        line.finishline.push_back(&entry);
    }
    frame();
    line.on_trigger_enter(make("Cart"));
    EXPECT_TRUE(line.finishline[0]->active_self()) << "only the car crosses the line";
    // The second pass tells setting from toggling: a toggle would bring the first four back.
    for (int pass = 0; pass < 2; ++pass) {
        line.on_trigger_enter(*car);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(line.finishline[static_cast<std::size_t>(k)]->active_self(), k >= 4)
                << "pass " << pass << " entry " << k;
        }
    }
}

}  // namespace
}  // namespace qv::test
