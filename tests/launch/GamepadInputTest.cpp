#include "launch/GamepadInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "launch/DesktopHaptics.h"
#include "platform/android/SimulatedJavaBridge.h"
#include "platform/app/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace qv {
namespace {

constexpr Sint16 kReleased = -32768;  // a trigger let go, as the virtual device reports it

class Presses : public Component {
public:
    Presses() {
        bind("Play", &Presses::Play);
        bind("Garage", &Presses::Garage);
        bind("Settings", &Presses::Settings);
        bind("Pause", &Presses::Pause);
        bind("Hidden", &Presses::Hidden);
    }
    void Play() { note("Play"); }
    void Garage() { note("Garage"); }
    void Settings() { note("Settings"); }
    void Pause() { note("Pause"); }
    void Hidden() { note("Hidden"); }
    std::string pressed;

private:
    void note(const char* op) { pressed += std::string(pressed.empty() ? "" : " ") + op; }
};

// A real SDL virtual controller, driven through SDL's own event path: its buttons and axes are
// set on the virtual device, SDL turns them into controller events, the gamepad input takes them.
class GamepadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.add_system(ui);
        engine.scenes().register_scene("Menu", [this](SceneBuild& b) {
            Scene& s = b.scene();
            presses = &s.create("Presses").add<Presses>();
            // Play in the middle, Garage to its right, Settings below it; Pause in the corner is
            // the screen's back button; Hidden lies under a panel and cannot be reached.
            button(s, "Play", {560, 300, 160, 70});
            button(s, "Garage", {900, 300, 160, 70});
            button(s, "Settings", {560, 500, 160, 70});
            button(s, "Pause", {1180, 20, 80, 70}).is_back_button = true;
            button(s, "Hidden", {100, 300, 160, 70});
            Panel& cover = s.create("Cover").add<Panel>();
            cover.rect = UiRect{{0, 0}, {0, 0}, {60, 260}, {260, 160}};
        });
        engine.scenes().load_now("Menu");
        engine.frame(1.0 / 60);
        pads = std::make_unique<GamepadInput>(engine, ui);
        pads->start();

        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<GamepadInputTest*>(self)->rumbled = std::max(low, high);
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        // Triggers at rest read the bottom of the raw range.
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, kReleased);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased);
        pump();
    }
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pump();
        pads.reset();
    }

    Button& button(Scene& s, const char* op, UiBox at) {
        Button& b = s.create(op).add<Button>();
        b.rect = UiRect{{0, 0}, {0, 0}, {at.x, at.y}, {at.w, at.h}};
        b.bind_action(*presses, op);
        return b;
    }
    // What SDL has made of the virtual device's state, handed to the gamepad input.
    void pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads->handle(e);
    }
    void tap(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(stick, b, 1);
        pump();
        SDL_JoystickSetVirtualButton(stick, b, 0);
        pump();
    }
    void set_axis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(stick, a, v);
        pump();
    }
    std::string focused() {
        Button* b = ui.focused();
        return b ? b->action() : "(none)";
    }

    Engine engine{SettingsStore::in_memory()};
    UiSystem ui{engine};
    std::unique_ptr<GamepadInput> pads;
    Presses* presses = nullptr;
    int device = -1;
    SDL_Joystick* stick = nullptr;
    Uint16 rumbled = 0;
};

TEST_F(GamepadInputTest, IsFoundWhenAttachedAndLostWhenDetached) {
    EXPECT_TRUE(engine.input().gamepad);
    EXPECT_FLOAT_EQ(engine.input().gamepad_throttle, 0.0f);
    EXPECT_EQ(pads->connected(), 1);
    EXPECT_EQ(engine.log().count("gamepad connected: Test pad"), 1u);

    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    pump();
    EXPECT_FALSE(engine.input().gamepad);
    EXPECT_EQ(pads->connected(), 0);
}

TEST_F(GamepadInputTest, TriggersDriveAndTheStickAndDpadSteer) {
    pads->driving = [] { return true; };
    set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    set_axis(SDL_CONTROLLER_AXIS_LEFTX, -16384);
    EXPECT_FLOAT_EQ(engine.input().gamepad_throttle, 1.0f);
    EXPECT_NEAR(engine.input().gamepad_steer, -0.5f, 0.01f);
    set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased);
    set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    set_axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the dead zone
    EXPECT_FLOAT_EQ(engine.input().gamepad_throttle, 0.0f);
    EXPECT_FLOAT_EQ(engine.input().gamepad_brake, 1.0f);
    EXPECT_FLOAT_EQ(engine.input().gamepad_steer, 0.0f);

    // While driving the d-pad steers, and the focus stays where it was.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    pump();
    EXPECT_FLOAT_EQ(engine.input().gamepad_steer, 1.0f);
    EXPECT_EQ(focused(), "(none)");
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    pump();
    EXPECT_FLOAT_EQ(engine.input().gamepad_steer, 0.0f);
}

TEST_F(GamepadInputTest, StartAndBPressTheBackButton) {
    tap(SDL_CONTROLLER_BUTTON_START);
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(presses->pressed, "Pause Pause");
}

struct FocusCase {
    const char* name;
    std::vector<SDL_GameControllerButton> moves;
    const char* focused;  // the action of the button focused at the end
    const char* pressed;  // what A then presses
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class GamepadFocusTest : public GamepadInputTest,
                         public ::testing::WithParamInterface<FocusCase> {};

TEST_P(GamepadFocusTest, TheDpadMovesAVisibleFocusAndAPressesIt) {
    for (SDL_GameControllerButton b : GetParam().moves) tap(b);
    EXPECT_EQ(focused(), GetParam().focused);
    if (Button* b = ui.focused()) {
        EXPECT_TRUE(b->focused) << "the focus is not drawn";
    }
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(presses->pressed, GetParam().pressed);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, GamepadFocusTest,
    ::testing::Values(
        FocusCase{"NothingChosenYet", {}, "(none)", ""},
        // the first press takes the button nearest the middle of the screen
        FocusCase{"FirstPressTakesTheMiddle", {SDL_CONTROLLER_BUTTON_DPAD_UP}, "Play", "Play"},
        FocusCase{"Right",
                  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
                  "Garage",
                  "Garage"},
        FocusCase{"Down",
                  {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
                  "Settings",
                  "Settings"},
        // the button under the panel is never chosen; nothing further left keeps the focus
        FocusCase{"CoveredButtonIsSkipped",
                  {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                  "Play",
                  "Play"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamepadInputTest, RumbleReachesTheController) {
    EXPECT_TRUE(pads->rumble(0.5f, 0.2f));
    EXPECT_NEAR(rumbled, 0x7FFF, 2);
}

// A hit's buzz on the desktop: the gamepad rumbles and the phone's vibrator call goes through
// the Java bridge, whose stand-in reports it; without a gamepad the vibrator still gets it.
TEST_F(GamepadInputTest, HapticsRumbleThePadAndCallTheVibrator) {
    SimulatedJavaBridge java({}, nullptr);
    DesktopHaptics haptics(java);
    haptics.vibrate(150);
    EXPECT_EQ(rumbled, 0);
    haptics.gamepads = pads.get();
    haptics.vibrate(150);
    EXPECT_GT(rumbled, 0x8000);
    EXPECT_EQ(java.vibrations(), (std::vector<int>{150, 150}));
    EXPECT_TRUE(java.problems().empty());
}

}  // namespace
}  // namespace qv
