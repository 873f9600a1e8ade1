#include <gtest/gtest.h>

#include "launch/DesktopServices.h"
#include "platform/app/Engine.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace qv {
namespace {

class Counter : public Component {
public:
    Counter() { bind("Pause", &Counter::Pause); }
    void Pause() { ++pauses; }
    int pauses = 0;
};

// A driving screen reduced to its pause button in the top-right corner (where an interstitial's
// close button used to sit), with the services wired as the launcher wires them.
class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.add_system(ui);
        ui.overlay_pointer = [this](PointerKind k, glm::vec2 p) { return services.pointer(k, p); };
        ui.overlay_back = [this] { return services.back(); };
        services.game_buttons = [this] { return ui.button_boxes(); };
        engine.scenes().register_scene("S", [this](SceneBuild& b) {
            Scene& s = b.scene();
            counter = &s.create("counter").add<Counter>();
            pause = &s.create("PauseBtn").add<Button>();
            pause->rect = UiRect{{1, 0}, {1, 0}, {-20, 20}, {70, 70}};
            pause->bind_action(*counter, "Pause");
            pause->is_back_button = true;
        });
        // What a level looks like once loaded: no button in the top-right corner.
        engine.scenes().register_scene("Bare", [](SceneBuild& b) { b.scene().create("empty"); });
        engine.scenes().load_now("S");
        frames(1);
        ready(services);
    }
    // An interstitial loaded, as the service object would have asked for one.
    void ready(DesktopServices& d) {
        d.ads().admob().initialise("banner-unit", "interstitial-unit");
        d.ads().force_ready(AdKind::admob, true);
        d.ads().admob().request_interstitial();
        frames(60);
        ASSERT_TRUE(d.ads().admob().interstitial_ready());
    }
    void TearDown() override { engine.scenes().unload_all(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    void tap(glm::vec2 p) { ui.click_at(p); }
    glm::vec2 centre(const AdRect& r) const {
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    glm::vec2 pause_centre() const {
        const UiBox b = pause->box();
        return {b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    }

    Engine engine{SettingsStore::in_memory()};
    UiSystem ui{engine};
    DesktopServices services{engine, SimulatedAdSettings{}, SimulatedPlayGamesSettings{},
                             [](const std::string&) {}};
    Counter* counter = nullptr;
    Button* pause = nullptr;
};

TEST_F(DesktopServicesTest, CloseButtonKeepsClearOfTheButtonsBehind) {
    services.ads().admob().show_interstitial();
    const AdRect close = services.close_button();
    const UiBox p = pause->box();
    const UiBox shown{float(close.x), float(close.y), float(close.width), float(close.height)};
    EXPECT_FALSE(shown.overlaps(p));
    tap(pause_centre());  // under the open ad: the ad takes it
    EXPECT_EQ(counter->pauses, 0);
    tap(centre(close));
    EXPECT_TRUE(services.ads().overlays().empty());
    EXPECT_EQ(counter->pauses, 0);
}

// A level finishing its load under an interstitial changes the buttons the close button kept
// clear of: it stays where it first appeared, and a tap there closes the ad.
TEST_F(DesktopServicesTest, CloseButtonStaysWhereItFirstAppeared) {
    services.ads().admob().show_interstitial();
    frames(2);
    const AdRect first = services.close_button();
    engine.scenes().load_now("Bare");
    frames(30);
    EXPECT_EQ(services.close_button(), first);
    tap(centre(first));
    EXPECT_TRUE(services.ads().overlays().empty());
    // The next ad is placed afresh, for the screen it opens over.
    frames(60);
    ASSERT_TRUE(services.ads().admob().interstitial_ready());
    services.ads().admob().show_interstitial();
    EXPECT_NE(services.close_button(), first) << "nothing is in the corner any more";
}

TEST_F(DesktopServicesTest, TapsWaitHalfASecondAfterAnOverlayCloses) {
    services.ads().admob().show_interstitial();
    frames(5 * 60 + 1);  // the countdown ends it
    ASSERT_TRUE(services.ads().overlays().empty());
    tap(pause_centre());
    EXPECT_EQ(counter->pauses, 0) << "a tap right after the ad went";
    frames(20);  // 0.33 s more
    tap(pause_centre());
    EXPECT_EQ(counter->pauses, 0);
    // A press that began in the quiet time stays dropped when it ends after it.
    ui.pointer(PointerKind::Down, pause_centre());
    frames(12);
    ui.pointer(PointerKind::Up, pause_centre());
    EXPECT_EQ(counter->pauses, 0);
    tap(pause_centre());
    EXPECT_EQ(counter->pauses, 1);
}

TEST_F(DesktopServicesTest, BackClosesAClosableOverlayInsteadOfActingBehindIt) {
    SimulatedAdSettings late;
    late.admob.interstitial.closable_after = 2.0;
    DesktopServices slow(engine, late, SimulatedPlayGamesSettings{}, [](const std::string&) {});
    ui.overlay_back = [&slow] { return slow.back(); };
    ready(slow);
    slow.ads().admob().show_interstitial();
    EXPECT_TRUE(ui.press_back());
    EXPECT_EQ(slow.ads().overlays().size(), 1u) << "not closable yet";
    EXPECT_EQ(counter->pauses, 0);
    frames(2 * 60 + 1);
    EXPECT_TRUE(ui.press_back());
    EXPECT_TRUE(slow.ads().overlays().empty());
    EXPECT_EQ(counter->pauses, 0);
    frames(31);
    EXPECT_TRUE(ui.press_back());  // nothing open: the pause button's
    EXPECT_EQ(counter->pauses, 1);
}

}  // namespace
}  // namespace qv
