/*
 * Lets the player look at cars, buy them and move on to level selection. Each car button stores
 * its car number and sets carselection, which PurchaseItem later uses to find the price, the
 * ownership key and the lock image. The next button is enabled only while the car shown is free or
 * owned. Cash and ownership live in the store, so they outlast this screen.
 */
#include "menus/Garage.h"

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {

Garage::Garage() {
    bind("Clickcar1", &Garage::Clickcar1);
    bind("Clickcar2", &Garage::Clickcar2);
    bind("Clickcar3", &Garage::Clickcar3);
    bind("Clickcar4", &Garage::Clickcar4);
    bind("Clickcar5", &Garage::Clickcar5);
    bind("Clickcar6", &Garage::Clickcar6);
    bind("PurchaseItem", &Garage::PurchaseItem);
    bind("NextBtn", &Garage::NextBtn);
    bind("HomeBtn", &Garage::HomeBtn);
}

void Garage::start() {
    // carselection is static and keeps its value between visits, so it is reset here together with
    // the stored car.
    store().set_int(keys::Car, 1);
    carselection = 0;
    set_active(entry(Cars, 0), true);
    set_active(purchaseItem, false);
    if (score) score->text = std::to_string(store().get_int(keys::Score));
}

void Garage::show_only(int car) {
    for (int n = 0; n < static_cast<int>(Cars.size()); ++n) set_active(Cars[n], n == car - 1);
}

void Garage::hide_locks() {
    for (GameObject* lock : lockImage) set_active(lock, false);
}

void Garage::set_next(bool enabled) {
    if (nextbutton) nextbutton->interactable = enabled;
}

void Garage::Clickcar1() {
    store().set_int(keys::Car, 1);
    carselection = 0;
    set_active(purchaseItem, false);
    show_only(1);
    hide_locks();
    set_next(true);
}

// The indexes differ by purpose: for car 4, carselection and the ownership key use 3, the model is
// Cars[3] and the lock is lockImage[2].
void Garage::choose(int car) {
    store().set_int(keys::Car, car);
    carselection = car - 1;
    show_only(car);
    const bool owned = store().get_int(keys::garage_owned(car - 1)) == 1;
    // All locks are cleared first, so the one left by the previously shown car cannot stay
    // visible.
    hide_locks();
    if (owned) {
        set_active(purchaseItem, false);
        set_next(true);
    } else {
        set_active(purchaseItem, true);
        set_active(entry(lockImage, car - 2), true);
        set_next(false);
    }
}

void Garage::PurchaseItem() {
    const int c = carselection;
    // Rejects the free car, which has no price or lock entry, and values beyond the sixth car.
    if (c <= 0 || c > 5) return;
    // With carselection 3 the price is that of car 4, 3000; a cash balance of exactly 3000 is
    // enough and leaves 0.
    const std::int32_t cost = price(c + 1);
    const std::int32_t cash = store().get_int(keys::Score);
    if (cash >= cost) {
        store().set_int(keys::Score, cash - cost);
        store().set_int(keys::garage_owned(c), 1);
        if (score) score->text = std::to_string(store().get_int(keys::Score));
        set_active(purchaseItem, false);
        set_active(entry(lockImage, c - 1), false);
        set_next(true);
    } else {
        set_active(lessCashPanel, true);
        // The refusal for the fifth car also hides its lock image, as the screen always has.
        if (c == 4) set_active(entry(lockImage, 3), false);
    }
}

void Garage::NextBtn() {
    scenes().load("LevelSelection");
}
void Garage::HomeBtn() {
    scenes().load("MainMenu");
}

}  // namespace qv
