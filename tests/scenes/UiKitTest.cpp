/*
 * Checks that ui_kit::show_on_click returns false when the button or the target can't be found,
 * logs the scene with both names, and otherwise makes a click activate the target.
 */
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/ui/Widgets.h"
#include "scenes/UiKit.h"

namespace qv {
namespace {

TEST(UiKitTest, ShowOnClickNeedsBothObjectsAndSaysWhichScene) {
    Engine engine{SettingsStore::in_memory()};
    engine.scenes().register_scene("S", [](SceneBuild&) {});
    engine.scenes().load_now("S");
    Scene& s = engine.scenes().active();
    Button& open = s.create("Open").add<Button>();
    GameObject& room = s.create("Room");
    // Hidden before the wiring, so the last check can't pass on the object's initial state.
    room.set_active(false);

    EXPECT_FALSE(ui_kit::show_on_click(s, "Missing", "Room"));
    EXPECT_FALSE(ui_kit::show_on_click(s, "Room", "Room")) << "an object without a button";
    EXPECT_FALSE(ui_kit::show_on_click(s, "Open", "Missing"));
    EXPECT_TRUE(engine.log().contains(
        "scene \"S\": no button \"Missing\" or no object \"Room\" to show"));

    ASSERT_TRUE(ui_kit::show_on_click(s, "Open", "Room"));
    engine.frame(1.0 / 60.0);
    open.click();
    EXPECT_TRUE(room.active_self());
}

}  // namespace
}  // namespace qv
