/*
 * Tests how the graphics quality is read from the save, shown on a button and changed by presses.
 * The stored values are checked through GraphicsChoice::apply_stored on separate engines; the
 * label and the stepping are checked through enter(), which builds the panel, links button and
 * choice both ways and runs one frame. A test that wants a stored choice shown writes it to the
 * store before calling enter().
 */
#include "settings/GraphicsChoice.h"

#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {
namespace {

// The settings panel's graphics button over a save that holds `stored` (nothing when unset).
class GraphicsChoiceTest : public ::testing::Test {
protected:
    void enter() {
        engine.scenes().register_scene("S", [this](SceneBuild& b) {
            GameObject& panel = b.scene().create("SettingPanelObj");
            GraphicsChoice& choice = panel.add<GraphicsChoice>();
            button = &b.scene().create("GraphicsBtn", &panel).add<Button>();
            button->bind_action(choice, "NextQuality");
            choice.button = button;
            this->choice = &choice;
        });
        engine.scenes().load_now("S");
        engine.frame(1.0 / 60.0);
    }
    Engine engine{SettingsStore::in_memory()};
    GraphicsChoice* choice = nullptr;
    Button* button = nullptr;
};

TEST_F(GraphicsChoiceTest, StoredChoiceIsShownAndFollowed) {
    struct Case {
        const char* name;
        int stored;  // -1: no entry
        GraphicsQuality expected;
    };
    const Case cases[] = {
        {"a new player gets Auto", -1, GraphicsQuality::Auto},
        {"High", 1, GraphicsQuality::High},
        {"Low", 2, GraphicsQuality::Low},
        {"an unknown number counts as Auto", 7, GraphicsQuality::Auto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps a number stored by one from reaching the next; the -1
        // case relies on a store with no entry.
        Engine e{SettingsStore::in_memory()};
        if (c.stored >= 0) e.store().set_int(keys::GraphicsQuality, c.stored);
        // The result and the application's own setting must agree. A stored 7 matches no choice,
        // so both become Auto.
        EXPECT_EQ(GraphicsChoice::apply_stored(e), c.expected);
        EXPECT_EQ(e.app().graphics_quality, c.expected);
    }
    engine.store().set_int(keys::GraphicsQuality, 2);
    enter();
    EXPECT_EQ(button->label, "Graphics: Low");
}

TEST_F(GraphicsChoiceTest, EachPressStepsOnAndIsStoredAtOnce) {
    enter();
    EXPECT_EQ(button->label, "Graphics: Auto");
    EXPECT_FALSE(engine.store().has(keys::GraphicsQuality)) << "showing the choice writes nothing";
    // Starting from Auto, the presses go High, Low and back to Auto, so the third one covers the
    // wrap-around.
    const std::pair<GraphicsQuality, const char*> steps[] = {
        {GraphicsQuality::High, "Graphics: High"},
        {GraphicsQuality::Low, "Graphics: Low"},
        {GraphicsQuality::Auto, "Graphics: Auto"},
    };
    for (const auto& [quality, label] : steps) {
        // No frame runs between the press and the checks, so setting, store and label must all
        // change within the call.
        choice->NextQuality();
        EXPECT_EQ(engine.app().graphics_quality, quality);
        EXPECT_EQ(engine.store().get_int(keys::GraphicsQuality), int(quality));
        EXPECT_EQ(button->label, label);
    }
}

}  // namespace
}  // namespace qv
