/*
 * Checks the camera button, which steps through the views of the chosen car, and the trigger that
 * asks for a camera change. The fixture gives the button a list of views with only the first
 * switched on; the tests then set the car in the store, press the button and compare which views
 * are on.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "DrivingSceneFixture.h"
#include "level_objects/CameraChange.h"
#include "level_objects/CameraChangeCheck.h"
#include "state/SaveKeys.h"

namespace qv::test {
namespace {

class CameraChangeTest : public DrivingSceneFixture {
protected:
    // The default argument lets the test framework build the fixture without arguments, while a
    // derived fixture can pass a shorter list.
    explicit CameraChangeTest(std::size_t views = CameraChange::kViews)
        : button(add<CameraChange>("CameraButton")) {
        for (std::size_t k = 0; k < views; ++k) {
            GameObject& view = make("Camera[" + std::to_string(k) + "]");
            view.set_active(k == 0);
            button.Camera.push_back(&view);
        }
        frame();
    }
    // Returns the whole set of active views, so a view wrongly left on fails a comparison just as
    // a missing one does.
    std::set<std::size_t> shown() const {
        std::set<std::size_t> out;
        for (std::size_t k = 0; k < button.Camera.size(); ++k) {
            if (button.Camera[k]->active_self()) out.insert(k);
        }
        return out;
    }
    CameraChange& button;
};

TEST_F(CameraChangeTest, CarTwoCyclesFirstViewSecondViewNormalView) {
    engine.store().set_int(keys::Car, 2);
    const std::vector<std::set<std::size_t>> after_press = {{5}, {6}, {0}, {5}};
    for (std::size_t press = 0; press < after_press.size(); ++press) {
        ASSERT_TRUE(button.invoke("ChangeCamera"));
        EXPECT_EQ(shown(), after_press[press]) << "press " << press + 1;
    }
    // The third press returned to the normal view and the fourth began a new cycle, so the step is
    // 1, not 4.
    EXPECT_EQ(button.i, 1);
}

TEST_F(CameraChangeTest, CarsWithoutViewsLeaveEverythingAsItIs) {
    for (int car : {5, 6, -1}) {
        engine.store().set_int(keys::Car, car);
        button.ChangeCamera();
        EXPECT_EQ(shown(), std::set<std::size_t>{0}) << "car " << car;
        EXPECT_EQ(button.i, 0) << "car " << car;
    }
    // The untouched step means car 4's first press still gives its first view.
    engine.store().set_int(keys::Car, 4);
    button.ChangeCamera();
    EXPECT_EQ(shown(), std::set<std::size_t>{9});
}

class ShortCameraListTest : public CameraChangeTest {
protected:
    // Five views have indices 0 to 4, so both of car 2's views, 5 and 6, lie past the end.
    ShortCameraListTest() : CameraChangeTest(5) {}
};

TEST_F(ShortCameraListTest, MissingViewsAreReportedAndThePressChangesNothing) {
    engine.store().set_int(keys::Car, 2);
    button.ChangeCamera();
    button.ChangeCamera();
    EXPECT_EQ(shown(), std::set<std::size_t>{0});
    EXPECT_EQ(button.i, 0);
    EXPECT_EQ(log().count("CameraChange on 'CameraButton': Camera holds 5 entries, car 2 needs "
                          "entry 6"),
              1u);
}

TEST_F(DrivingSceneFixture, CameraCheckRaisesTheRequestForTheCarOnly) {
    auto& check = add<CameraChangeCheck>("CameraCheck");
    frame();
    check.on_trigger_enter(make("Cone"));
    EXPECT_EQ(Gamemanager::carcamerchangerequest, 0);
    check.on_trigger_enter(*car);
    EXPECT_EQ(Gamemanager::carcamerchangerequest, 1);
}

}  // namespace
}  // namespace qv::test
