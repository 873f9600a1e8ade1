/*
 * Checks that the stored slider position and the steering multiplier agree across scene loads,
 * with or without a slider, and that odd stored values still give a usable multiplier. Each test
 * sets the store or the static multiplier first, then calls enter(), then reads both back.
 */
#include "settings/SteeringSensitivity.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/app/Engine.h"
#include "platform/car/VehicleInputSettings.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {
namespace {

// The settings panel's slider, and the driving scene's copy without one, over two runs.
class SteeringSensitivityTest : public ::testing::Test {
protected:
    // The store belongs to the engine, so it outlives each scene and a second call acts as a later
    // run. Without a slider the component gets null.
    void enter(bool with_slider) {
        engine.scenes().register_scene("S", [this, with_slider](SceneBuild& b) {
            Scene& s = b.scene();
            slider = with_slider ? &s.create("steeringSlider").add<Slider>() : nullptr;
            s.create("SteeringSensitivity").add<SteeringSensitivity>().slider = slider;
        });
        engine.scenes().load_now("S");
        engine.frame(1.0 / 60.0);
    }
    // The multiplier is static and would otherwise leak into later tests.
    void TearDown() override {
        engine.scenes().unload_all();
        VehicleInputSettings::steering_sensitivity = 1.0f;
    }
    Engine engine{SettingsStore::in_memory()};
    Slider* slider = nullptr;
};

TEST_F(SteeringSensitivityTest, StoredLikeTheVolumes) {
    // No slider position gives 7, so the 1.0 expected below must have been written during enter().
    VehicleInputSettings::steering_sensitivity = 7.0f;
    enter(true);
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::SteeringSensitivity), 0.5f);  // first run
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(VehicleInputSettings::steering_sensitivity, 1.0f);
    slider->set_value(0.9f);  // stored at once, not when the panel closes
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::SteeringSensitivity), 0.9f);
    EXPECT_FLOAT_EQ(VehicleInputSettings::steering_sensitivity, 1.4f);

    // The next run, starting in the driving scene: the stored choice holds.
    VehicleInputSettings::steering_sensitivity = 1.0f;
    enter(false);
    EXPECT_FLOAT_EQ(VehicleInputSettings::steering_sensitivity, 1.4f);
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::SteeringSensitivity), 0.9f);
}

TEST_F(SteeringSensitivityTest, AnEditedSaveStaysInRange) {
    struct Case {
        float stored, multiplier;
    };
    // The multiplier is 0.5 plus the position held to 0..1: 5.0 counts as 1.0 and gives 1.5. NaN
    // gives the middle, 1.0.
    for (const Case c : {Case{0.0f, 0.5f}, Case{1.0f, 1.5f}, Case{5.0f, 1.5f}, Case{-2.0f, 0.5f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
        engine.store().set_float(keys::SteeringSensitivity, c.stored);
        enter(true);
        EXPECT_FLOAT_EQ(VehicleInputSettings::steering_sensitivity, c.multiplier) << c.stored;
        // NaN fails both comparisons, so these bounds also catch it reaching the slider.
        EXPECT_GE(slider->value(), 0.0f);
        EXPECT_LE(slider->value(), 1.0f);
    }
}

}  // namespace
}  // namespace qv
