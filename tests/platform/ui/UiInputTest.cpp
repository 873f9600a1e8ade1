#include <gtest/gtest.h>

#include <cstdio>

#include "platform/app/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace qv {
namespace {

class Counter : public Component {
public:
    // The bound name is what bind_action looks for, so it must match the "Hit" given to the
    // buttons and to find_button.
    Counter() { bind("Hit", &Counter::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};

// A screen with a button, a second button partly covered by a panel, and a slider.
class UiInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().register_scene("S", [this](SceneBuild& b) {
            Scene& s = b.scene();
            counter = &s.create("counter").add<Counter>();
            play = &s.create("PlayBtn").add<Button>();
            play->rect = UiRect{{0, 0}, {0, 0}, {100, 100}, {200, 60}};  // x 100..300, y 100..160
            play->bind_action(*counter, "Hit");
            play->on_click.add(*play, [this] { ++listener_calls; });

            // Spans x 500..700 while the panel spans 550..850, so a click at 520 reaches this
            // button and one at its middle, 600, does not.
            under = &s.create("UnderBtn").add<Button>();
            under->rect = UiRect{{0, 0}, {0, 0}, {500, 100}, {200, 60}};
            under->bind_action(*counter, "Hit");
            auto& cover = s.create("Cover").add<Panel>();
            cover.rect = UiRect{{0, 0}, {0, 0}, {550, 90}, {300, 100}};  // over the right part

            slider = &s.create("musicSlider").add<Slider>();
            slider->rect = UiRect{{0, 0}, {0, 0}, {100, 400}, {400, 40}};
            slider->on_value_changed.add(*slider, [this](float v) { values.push_back(v); });
        });
        engine.scenes().load_now("S");
        engine.frame(1.0 / 60.0);
    }
    Engine engine{SettingsStore::in_memory()};
    UiSystem ui{engine};
    Counter* counter = nullptr;
    Button* play = nullptr;
    Button* under = nullptr;
    Slider* slider = nullptr;
    int listener_calls = 0;
    std::vector<float> values;
};

TEST_F(UiInputTest, ClickOnButtonCallsItsOperationAndListenersOnce) {
    ui.click_at({150, 130});
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(listener_calls, 1);
    ui.click_at({90, 130});  // just left of it
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(UiInputTest, HiddenCoveredOrNonInteractableButtonsTakeNoClick) {
    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec2 at;
    };
    const Case cases[] = {
        {"hidden", [this] { play->object().set_active(false); }, {150, 130}},
        {"not interactable", [this] { play->interactable = false; }, {150, 130}},
        {"under a panel", [] {}, {600, 130}},
        {"released elsewhere", [] {}, {-1, -1}},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case: the new counter starts at 0 and the last case's change is
        // gone. It must come before change(), whose lambdas read the play pointer when they are
        // called.
        SetUp();
        c.change();
        // A negative x marks the case that presses on the button but lets go at y 300, below its
        // bottom edge at 160.
        if (c.at.x < 0) {
            ui.pointer(PointerKind::Down, {150, 130});
            ui.pointer(PointerKind::Up, {150, 300});
        } else {
            ui.click_at(c.at);
        }
        EXPECT_EQ(counter->hits, 0) << c.what;
        EXPECT_EQ(listener_calls, 0) << c.what;
    }
    // The uncovered part of the lower button still works.
    ui.click_at({520, 130});
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(UiInputTest, SliderFiresListenersWithNewValue) {
    // The slider spans x 100..500, so 200 gives (200 - 100) / 400 = 0.25. At 900 the sum gives 2,
    // held to 1, and letting go there adds no fourth value.
    ui.pointer(PointerKind::Down, {200, 420});  // a quarter along
    ui.pointer(PointerKind::Move, {300, 420});  // half
    ui.pointer(PointerKind::Move, {900, 420});  // past the end: clamped
    ui.pointer(PointerKind::Up, {900, 420});
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    slider->set_value(1.0f);  // unchanged: no call
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(UiInputTest, AButtonHeldWhileItsSceneGoesTakesNoClick) {
    engine.scenes().register_scene("Other", [](SceneBuild& b) { b.scene().create("empty"); });
    ui.pointer(PointerKind::Down, {150, 130});
    engine.scenes().load("Other");
    engine.frame(1.0 / 60.0);  // the screen with the held button is gone
    ui.pointer(PointerKind::Move, {160, 130});
    ui.pointer(PointerKind::Up, {150, 130});
    // This count lives in the fixture, so it can still be read once the scene's own objects are
    // gone.
    EXPECT_EQ(listener_calls, 0);
}

// A drag begun on a slider whose scene then goes: the next scene's slider in the same place (made
// at the very address of the old one, as the allocator hands the freed memory back) is not the
// one the finger held, and does not move.
TEST_F(UiInputTest, ADragBegunOnAGoneSliderMovesNoSliderOfTheNextScene) {
    Slider* next = nullptr;
    engine.scenes().register_scene("Next", [&next](SceneBuild& b) {
        next = &b.scene().create("musicSlider").add<Slider>();
        next->rect = UiRect{{0, 0}, {0, 0}, {100, 400}, {400, 40}};
        next->set_value(0.5f);
    });
    engine.scenes().register_scene("Empty", [](SceneBuild&) {});
    const Slider* old = slider;
    ui.pointer(PointerKind::Down, {200, 420});
    engine.scenes().load("Empty");  // the held slider goes, and its memory is free
    engine.frame(1.0 / 60.0);
    engine.scenes().load("Next");
    engine.frame(1.0 / 60.0);
    ASSERT_NE(next, nullptr);
    if (next != old) std::printf("the next slider was made elsewhere: the fault cannot show\n");
    ui.pointer(PointerKind::Move, {460, 420});
    ui.pointer(PointerKind::Up, {460, 420});
    EXPECT_EQ(next->value(), 0.5f);
}

TEST_F(UiInputTest, ConsolePressFindsTheFirstVisibleInteractableButton) {
    play->object().set_active(false);
    // The search goes by action name and passes over the hidden button. Being partly covered does
    // not rule a button out: the panel lies over the middle of this one.
    Button* b = ui.find_button("Hit");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->object().name(), "UnderBtn");
    under->interactable = false;
    EXPECT_EQ(ui.find_button("Hit"), nullptr);
}

TEST(UiLayoutTest, AnchorsPivotsAndStretch) {
    Engine engine{SettingsStore::in_memory()};
    engine.scenes().register_scene("S", [](SceneBuild& b) {
        auto& panel = b.scene().create("panel").add<Panel>();
        panel.rect = UiRect{{1, 1}, {1, 1}, {-20, -20}, {400, 200}};  // bottom right corner
        auto& inner = b.scene().create("inner", &panel.object()).add<Text>();
        inner.rect.stretch = true;
        // With stretch the offset is a margin on both sides: the width is 400 - 2 * 10 = 380.
        inner.rect.offset = {10, 10};
    });
    engine.scenes().load_now("S");
    const UiBox p = engine.scenes().find("panel")->get<Panel>()->box();
    EXPECT_FLOAT_EQ(p.x, 1280 - 20 - 400);
    EXPECT_FLOAT_EQ(p.y, 720 - 20 - 200);
    const UiBox t = engine.scenes().find("inner")->get<Text>()->box();
    EXPECT_FLOAT_EQ(t.x, p.x + 10);
    EXPECT_FLOAT_EQ(t.w, 380);
}

}  // namespace
}  // namespace qv
