/*
 * Steps a car panel from one car to the next and stores the choice or purchase of car i, the index
 * every method here works from.
 */
#include "menus/CarPicker.h"

#include "menus/PlayGame.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "state/SaveKeys.h"

namespace qv {

// leaving_car gets the old number, and showing_car runs before the new model is switched on.
void CarPicker::step_car(int delta) {
    leaving_car(i);
    set_active(entry(Car, i), false);
    set_active(entry(Specs, i), false);
    set_active(entry(UnlockImage, i), false);
    i += delta;
    const bool unlocked = PlayGame::car_unlocked(store(), i);
    showing_car(i, unlocked);
    set_active(entry(UnlockImage, i), !unlocked);
    set_active(entry(Car, i), true);
    set_active(entry(Specs, i), true);
    set_active(SelectBtn, unlocked);
}

void CarPicker::NextCharacter() {
    // From car 3 the step still leads to car 4, the last one; from 4 there is no step.
    if (i > 3) return;
    step_car(+1);
}

void CarPicker::PreviousCharacter() {
    if (i >= 1 && i <= 4) step_car(-1);
    if (i == 0) set_active(SelectBtn, true);
}

void CarPicker::SelectCharcter() {
    store().set_int(keys::Car, i);
    scenes().load("LevelSelection");
}

// Checks neither range nor cash; the callers do so first. The car's own number is the unlock mark
// that car_unlocked compares with.
void CarPicker::buy_car(std::int32_t cash, std::int32_t price) {
    store().set_int(keys::picker_unlock(i), i);
    set_active(entry(UnlockImage, i), false);
    set_active(SelectBtn, true);
    store().set_int(keys::Score, cash - price);
    set_active(UnlockButton, false);
}

}  // namespace qv
