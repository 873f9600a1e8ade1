/*
 * Runs the real garage scene without a window and checks its wiring, then a whole purchase made by
 * clicks. Clicks go through UiSystem at a button's centre, so panels lying over a button and
 * disabled buttons count as they would for a player. Results are read from the settings store, the
 * Garage fields and the name of the active scene. The store lives in memory, so each test starts
 * with no saved progress.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/Garage.h"
#include "platform/app/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "scenes/GameScenes.h"
#include "state/SaveKeys.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The real "Garage" scene, started, with pointer input routed as the window build does.
class GarageSceneTest : public ::testing::Test {
protected:
    GarageSceneTest() {
        // The selection is static and would otherwise keep the value an earlier test left. It is
        // reset before the scene loads.
        Garage::carselection = 0;
        register_game_scenes(engine);
        engine.scenes().load_now("Garage");
        engine.frame(kFrame);
        garage = engine.scenes().find_first<Garage>();
    }

    // Returns every match instead of the first, so that a test can tell a missing button (size 0)
    // from one bound twice (size 2).
    std::vector<Button*> bound_to(const std::string& op) {
        std::vector<Button*> out;
        for (Component* c : engine.scenes().active().components()) {
            auto* b = dynamic_cast<Button*>(c);
            if (b && b->action() == op) out.push_back(b);
        }
        return out;
    }
    // Clicks a point, not the element itself, so whatever lies on top there receives it. The frame
    // afterwards lets the click's effects, such as a scene change, take place.
    void click(const UiElement& e) {
        const UiBox b = e.box();
        ui.click_at({b.x + b.w / 2, b.y + b.h / 2});
        engine.frame(kFrame);
    }
    // A missing object or Text gives a string with the name in it, so a failed comparison says
    // what was not found instead of crashing on null.
    std::string text_of(const char* name) {
        GameObject* o = engine.scenes().find(name, true);
        return o && o->get<Text>() ? o->get<Text>()->text : "<no text " + std::string(name) + ">";
    }

    Engine engine{SettingsStore::in_memory()};
    UiSystem ui{engine};
    Garage* garage = nullptr;
};

TEST_F(GarageSceneTest, EveryFieldIsSetAndEveryOperationHasItsButton) {
    ASSERT_NE(garage, nullptr);
    ASSERT_NE(garage->nextbutton, nullptr);
    ASSERT_NE(garage->purchaseItem, nullptr);
    ASSERT_NE(garage->lessCashPanel, nullptr);
    ASSERT_NE(garage->score, nullptr);
    EXPECT_EQ(garage->nextbutton->action(), "NextBtn");
    EXPECT_FALSE(garage->lessCashPanel->active_self());
    ASSERT_EQ(garage->Cars.size(), 6u);
    ASSERT_EQ(garage->lockImage.size(), 5u);
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_NE(garage->Cars[i], nullptr) << i;
        EXPECT_EQ(garage->Cars[i]->name(), "Cars[" + std::to_string(i) + "]");
        EXPECT_EQ(garage->Cars[i]->active_self(), i == 0) << i;  // only the free car at start
    }
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_NE(garage->lockImage[i], nullptr) << i;
        EXPECT_EQ(garage->lockImage[i]->name(), "lockImage[" + std::to_string(i) + "]");
        EXPECT_FALSE(garage->lockImage[i]->active_self()) << i;
    }
    for (const char* op : {"Clickcar1", "Clickcar2", "Clickcar3", "Clickcar4", "Clickcar5",
                           "Clickcar6", "PurchaseItem", "NextBtn", "HomeBtn"}) {
        const auto buttons = bound_to(op);
        ASSERT_EQ(buttons.size(), 1u) << op;
        EXPECT_EQ(buttons[0]->target(), garage) << op;
    }
    EXPECT_TRUE(bound_to("HomeBtn")[0]->is_back_button);
    // The buy button belongs to the offer, so it hides with it.
    EXPECT_EQ(bound_to("PurchaseItem")[0]->object().parent(), garage->purchaseItem);
}

TEST_F(GarageSceneTest, BuyingThroughTheScreen) {
    Button& car2 = *bound_to("Clickcar2")[0];
    click(car2);
    EXPECT_TRUE(garage->purchaseItem->active_self());
    EXPECT_EQ(text_of("OfferPrice"), "$ 1000");

    // 999 is one short of the price of 1000, so the purchase must be refused and the panel shown.
    engine.store().set_int(keys::Score, 999);
    click(*bound_to("PurchaseItem")[0]);
    ASSERT_TRUE(garage->lessCashPanel->active_self());
    click(*bound_to("Clickcar3")[0]);  // the panel covers the screen: the click goes nowhere
    // Still 2 from choosing car 2, which shows that the click on car 3 did not get through.
    EXPECT_EQ(engine.store().get_int(keys::Car), 2);
    EXPECT_TRUE(ui.press_back());  // Esc closes the panel rather than leaving the garage
    engine.frame(kFrame);
    EXPECT_FALSE(garage->lessCashPanel->active_self());
    EXPECT_EQ(engine.scenes().active().name(), "Garage");

    // Exactly the price is enough, and the score shown afterwards is 1000 - 1000 = 0.
    engine.store().set_int(keys::Score, 1000);
    click(*bound_to("PurchaseItem")[0]);
    // Ownership is numbered from 0, so car 2 has index 1.
    EXPECT_EQ(engine.store().get_int(keys::garage_owned(1)), 1);
    EXPECT_EQ(garage->score->text, "0");
    EXPECT_TRUE(garage->nextbutton->interactable);
    click(*garage->nextbutton);
    EXPECT_EQ(engine.scenes().active().name(), "LevelSelection");
}

}  // namespace
}  // namespace qv
