#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/Gamemanager.h"
#include "level/SensorReadout.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "platform/car/CarController.h"
#include "platform/car/DrivingControls.h"
#include "platform/car/SteeringWheel.h"
#include "platform/car/TiltIndicator.h"
#include "platform/car/VehicleInputSettings.h"
#include "state/SaveKeys.h"
#include "support/Contrast.h"
#include "support/HeadlessGame.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Level 1 of the real driving scene, with its on-screen controls.
class DrivingHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.engine.store().set_int(keys::Level, 1);
        game.engine.scenes().load_now("NewMainScene");
        frames(2);
        controls = game.engine.scenes().find_first<DrivingControls>();
        ASSERT_NE(controls, nullptr);
    }
    // These settings are static: left changed, they would carry into the next test, which builds a
    // new game but not new settings.
    void TearDown() override {
        VehicleInputSettings::tilt = VehicleInputSettings::wheel = false;
        VehicleInputSettings::steering_sensitivity = 1.0f;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.engine.frame(kFrame);
    }
    // Gives null both when the object is missing and when it lacks a T, so callers assert before
    // they use the result.
    template <class T>
    T* widget(const char* name) {
        GameObject* o = game.engine.scenes().active().find(name, true);
        return o ? o->get<T>() : nullptr;
    }
    // Writes the same entry each time, so a second call moves the one finger instead of adding
    // another. release() resets that entry.
    void touch(glm::vec2 p) { game.engine.input().touches[1] = {true, p}; }
    void release() { game.engine.input().touches[1] = {}; }

    testing::HeadlessGame game;
    DrivingControls* controls = nullptr;
};

// Each control shows on any floor (its back or its rim at 3:1 or more from it) and its label
// reads on its back; they used to be white at low opacity, 1.7:1 on the light floor.
TEST_F(DrivingHudTest, ControlsStandOutOnAnyFloor) {
    const struct {
        const char* name;
        glm::vec3 colour;
    } floors[] = {{"white", glm::vec3(1.0f)},         {"light checker", glm::vec3(0.9f)},
                  {"concrete", glm::vec3(0.7f)},      {"mid grey", glm::vec3(0.45f)},
                  {"asphalt", glm::vec3(0.18f)},      {"black", glm::vec3(0.0f)},
                  {"amber sign", {0.98f, 0.66f, 0.13f}}};
    struct Look {
        std::string name;
        glm::vec4 back, rim, label;
    };
    std::vector<Look> looks;
    for (const char* name : {"Gas", "Brake", "Reverse", "SteerLeft", "SteerRight"}) {
        Panel* p = widget<Panel>(name);
        ASSERT_NE(p, nullptr) << name;
        ASSERT_GT(p->border_width, 0.0f) << name;
        // What the pad shows: its icon (or a label).
        GameObject* shown =
            p->object().children().empty() ? nullptr : p->object().children().front();
        const auto* icon = shown ? shown->get<IconImage>() : nullptr;
        const auto* label = shown ? shown->get<Text>() : nullptr;
        ASSERT_TRUE(icon || label) << name;
        looks.push_back({name, p->colour, p->border_colour, icon ? icon->colour : label->colour});
    }
    Panel* mode = widget<Panel>("SteeringModeBack");
    ASSERT_NE(mode, nullptr);
    ASSERT_GT(mode->border_width, 0.0f);
    looks.push_back(
        {"SteeringMode", mode->colour, mode->border_colour, widget<Text>("SteeringMode")->colour});
    // The sensors' readout: its back or its car on any floor, each lit bar on its back.
    const SensorReadout* readout = widget<SensorReadout>("SensorReadout");
    ASSERT_NE(readout, nullptr);
    for (int k = 0; k < SensorReadout::kBars; ++k) {
        looks.push_back({"SensorReadout bar " + std::to_string(k), readout->back_colour,
                         readout->car_colour, readout->bar_colour[k]});
    }
    const SteeringWheel* wheel = widget<SteeringWheel>("SteeringWheel");
    const TiltIndicator* tilt = widget<TiltIndicator>("TiltIndicator");
    ASSERT_TRUE(wheel && tilt);
    looks.push_back({"SteeringWheel", wheel->back_colour, wheel->rim_colour, wheel->rim_colour});
    looks.push_back({"TiltIndicator", tilt->back_colour, tilt->track_colour, tilt->knob_colour});
    for (const Look& l : looks) {
        for (const auto& f : floors) {
            const glm::vec3 back = testing::over(l.back, f.colour);
            const float seen = std::max(testing::contrast(back, f.colour),
                                        testing::contrast(glm::vec3(l.rim), f.colour));
            EXPECT_GE(seen, 3.0f) << l.name << " on " << f.name;
            EXPECT_GE(testing::contrast(glm::vec3(l.label), back), 4.5f)
                << l.name << "'s label on " << f.name;
        }
    }
}

// The texts that float over the world (the message line, "Go!", a level's own hints) sit on a
// backing their words read on, whatever the floor under it: they were amber and red straight
// on the floor, 1.9:1 on a light one.
TEST_F(DrivingHudTest, HintsReadOnAnyFloor) {
    game.engine.store().set_int(keys::Level, 5);  // a level with a hint zone
    game.engine.scenes().load_now("NewMainScene");
    frames(2);
    std::vector<const Text*> hints = {widget<Text>("printtex"), widget<Text>("GoText")};
    GameObject* layer = game.engine.scenes().active().find("Hints", true);
    ASSERT_NE(layer, nullptr);
    for (GameObject* o : layer->children()) {
        if (const Text* t = o->get<Text>()) hints.push_back(t);  // the level's own hints
    }
    ASSERT_GT(hints.size(), 2u);
    for (const Text* t : hints) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->object().name());
        EXPECT_GT(t->backing.a, 0.0f);
        for (glm::vec3 floor :
             {glm::vec3(1.0f), glm::vec3(0.7f), glm::vec3(0.0f), glm::vec3(0.98f, 0.66f, 0.13f)}) {
            const glm::vec3 back = testing::over(t->backing, floor);
            EXPECT_GE(testing::contrast(glm::vec3(t->colour), back), 4.5f)
                << "on " << floor.r << " " << floor.g << " " << floor.b;
        }
    }
}

// The hit count shows while the level is played and goes with its end: after a loss a knock
// counts from 1 again, and "1 / 3" beside "Too many hits" reads as a fault.
TEST_F(DrivingHudTest, TheHitCountGoesWithTheLevelsEnd) {
    GameObject* hits = game.engine.scenes().active().find("HitPanel", true);
    ASSERT_TRUE(hits);
    EXPECT_TRUE(hits->active_in_hierarchy());
    Gamemanager::counter = 3;  // the third hit
    Gamemanager::hitTextChange = true;
    Gamemanager::Levelfail = 1;
    frames(1);
    ASSERT_TRUE(game.engine.scenes().active().find("levelfailpanel", true)->active_self());
    Gamemanager::counter = 1;  // a knock after the loss
    Gamemanager::hitTextChange = true;
    frames(2);
    EXPECT_FALSE(hits->active_in_hierarchy());
}

TEST_F(DrivingHudTest, WheelTurnsWithTheThumbAndTiltShowsHowFar) {
    VehicleInputSettings::wheel = true;
    // The setting takes effect in a frame, so one has to run before the wheel is checked as active
    // and its box is read.
    frames(1);
    SteeringWheel* wheel = widget<SteeringWheel>("SteeringWheel");
    ASSERT_TRUE(wheel && wheel->active_and_enabled());
    const UiBox b = wheel->box();
    const glm::vec2 centre{b.x + b.w / 2, b.y + b.h / 2};
    struct Case {
        float sensitivity;
        float degrees;  // where the thumb is, clockwise from the top of the wheel
        float steer, wheel_degrees;
    };
    // The expected steer is degrees / 90 * sensitivity, held to -1..1: 45 degrees at 1.5 gives
    // 0.75, and 150 degrees at 1.0 would give 1.67 but stops at 1. The finger is not lifted
    // between cases, so each one moves it on from the last place.
    for (const Case c : {Case{1.0f, 45, 0.5f, 45}, Case{1.0f, -90, -1.0f, -90},
                         Case{1.0f, 150, 1.0f, 90},  // past full lock the wheel stops
                         Case{1.5f, 45, 0.75f, 45}, Case{0.5f, 45, 0.25f, 45}}) {
        SCOPED_TRACE(std::to_string(c.sensitivity) + " at " + std::to_string(c.degrees));
        VehicleInputSettings::steering_sensitivity = c.sensitivity;
        const float a = glm::radians(c.degrees);
        // Screen y grows downwards, so 0 degrees gives (0, -1), the top, and 90 degrees gives (1,
        // 0), the right. At 0.4 of the width from the centre the thumb stays inside the box, whose
        // side edges are at 0.5.
        touch(centre + glm::vec2(std::sin(a), -std::cos(a)) * (b.w * 0.4f));
        frames(1);
        EXPECT_NEAR(CarController::touch_input.steer, c.steer, 1e-3);
        // Full lock comes at 90 / sensitivity degrees, which is 60 at 1.5 and 180 at 0.5, so the
        // 45 degree cases stay below it.
        EXPECT_NEAR(glm::degrees(wheel->angle), std::min(c.wheel_degrees, 90.0f / c.sensitivity),
                    0.1);
    }
    release();
    frames(1);
    EXPECT_FLOAT_EQ(wheel->angle, 0.0f) << "let go, it comes back";

    // The wheel setting is still on here, so this also checks that tilt wins when both are set:
    // the wheel must be inactive below.
    VehicleInputSettings::tilt = true;
    VehicleInputSettings::steering_sensitivity = 1.0f;
    game.engine.input().pointer = {840, 360};  // a desktop tilts with the pointer
    frames(1);
    TiltIndicator* tilt = widget<TiltIndicator>("TiltIndicator");
    ASSERT_TRUE(tilt && tilt->active_and_enabled());
    EXPECT_FALSE(wheel->active_and_enabled());
    EXPECT_NEAR(tilt->steer, CarController::touch_input.steer, 1e-6);
    EXPECT_GT(tilt->steer, 0.0f);
}

}  // namespace
}  // namespace qv
