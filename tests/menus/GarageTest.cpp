/*
 * These tests check a garage of six cars where the first is free and the others are bought with
 * stored cash. Clicking a car stores it as the current choice at once, then shows either the
 * purchase offer or an enabled next button, depending on its ownership mark. PurchaseItem() acts
 * on the car clicked last, so each test clicks before it buys. Marks and cash stay in the engine's
 * store, while SetUp() builds only new widgets.
 */
#include <gtest/gtest.h>

#include "menus/Garage.h"
#include "platform/app/Engine.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {
namespace {

class GarageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().register_scene("Garage", [this](SceneBuild& b) {
            Scene& s = b.scene();
            g = &s.create("Garage").add<Garage>();
            g->nextbutton = &s.create("nextbutton").add<Button>();
            g->purchaseItem = &s.create("purchaseItem");
            g->lessCashPanel = &s.create("lessCashPanel");
            g->lessCashPanel->set_active(false);
            for (int n = 0; n < 6; ++n) g->Cars.push_back(&s.create("car"));
            // One lock fewer than cars, as car 1 is free: the lock of car n is at index n - 2.
            for (int n = 0; n < 5; ++n) g->lockImage.push_back(&s.create("lock"));
            g->score = &s.create("score").add<Text>();
        });
        engine.scenes().load_now("Garage");
        engine.frame(1.0 / 60.0);
    }
    Engine engine{SettingsStore::in_memory()};
    Garage* g = nullptr;
};

TEST_F(GarageTest, StartChoosesTheFreeCar) {
    EXPECT_EQ(engine.store().get_int(keys::Car), 1);
    EXPECT_EQ(Garage::carselection, 0);
    EXPECT_FALSE(g->purchaseItem->active_self());
    EXPECT_EQ(g->score->text, "0");
}

TEST_F(GarageTest, PricesOwnershipKeysAndRefusals) {
    struct Case {
        int car;
        std::int32_t cash;
        bool bought;
        const char* key;
    };
    // Car n costs 1000 * (n - 1) and its mark is kept under a number one lower, so car 4 costs
    // 3000 and uses "Car3". With 3500 in cash, 500 is left.
    const Case cases[] = {
        {2, 999, false, "Car1"}, {2, 1000, true, "Car1"}, {3, 2000, true, "Car2"},
        {4, 3500, true, "Car3"}, {5, 4000, true, "Car4"}, {6, 4999, false, "Car5"},
        {6, 5000, true, "Car5"},
    };
    for (const Case& c : cases) {
        // The store survives this call, so the refused cases for cars 2 and 6 must come before
        // their purchases.
        SetUp();
        engine.store().set_int(keys::Score, c.cash);
        // Calls the click method by its name, so one loop can reach the separate method of each
        // car.
        g->invoke("Clickcar" + std::to_string(c.car));
        EXPECT_EQ(engine.store().get_int(keys::Car), c.car);  // stored, owned or not
        EXPECT_TRUE(g->purchaseItem->active_self());
        EXPECT_TRUE(g->lockImage[c.car - 2]->active_self());
        EXPECT_FALSE(g->nextbutton->interactable);
        g->PurchaseItem();
        EXPECT_EQ(engine.store().get_int(c.key), c.bought ? 1 : 0) << c.car;
        EXPECT_EQ(engine.store().get_int(keys::Score),
                  c.bought ? c.cash - 1000 * (c.car - 1) : c.cash);
        EXPECT_EQ(g->nextbutton->interactable, c.bought);
        EXPECT_EQ(g->lessCashPanel->active_self(), !c.bought);
        EXPECT_EQ(g->lockImage[c.car - 2]->active_self(), !c.bought);
        if (c.bought) {
            EXPECT_EQ(g->score->text, std::to_string(c.cash - 1000 * (c.car - 1)));
        }
    }
}

TEST_F(GarageTest, RefusedFifthCarHidesItsLockImageAndKeepsTheOffer) {
    engine.store().set_int(keys::Score, 100);
    // Car 5 is tested apart because its refusal treats the lock, at index 3, differently from the
    // refusals in the table above.
    g->Clickcar5();
    g->PurchaseItem();
    EXPECT_TRUE(g->lessCashPanel->active_self());
    EXPECT_FALSE(g->lockImage[3]->active_self());
    EXPECT_TRUE(g->purchaseItem->active_self());
    EXPECT_FALSE(g->nextbutton->interactable);
}

TEST_F(GarageTest, OwnedCarsShowAsOwnedAndOnlyTheExactMarkCounts) {
    engine.store().set_int("Car4", 1);
    // Car 3 reads this key, and 2 is not the mark 1, so it still counts as not owned.
    engine.store().set_int("Car2", 2);
    g->Clickcar5();
    EXPECT_FALSE(g->purchaseItem->active_self());
    EXPECT_TRUE(g->nextbutton->interactable);
    g->Clickcar3();
    EXPECT_TRUE(g->purchaseItem->active_self());
    engine.store().set_int(keys::Score, 2000);
    g->PurchaseItem();  // bought again, and the price taken again
    EXPECT_EQ(engine.store().get_int("Car2"), 1);
    EXPECT_EQ(engine.store().get_int(keys::Score), 0);
    g->Clickcar1();
    g->PurchaseItem();  // the free car: nothing
    EXPECT_EQ(engine.store().get_int(keys::Score), 0);
}

}  // namespace
}  // namespace qv
