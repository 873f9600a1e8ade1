/*
 * Steps through the cars one at a time, with i as the position shared by browsing, buying and
 * selecting. A step hides the old car's objects, moves i and shows the new car's, asking PlayGame
 * whether it is unlocked, so both screens use the same unlock records. The cash text is rewritten
 * every frame, which is how a purchase reaches the display.
 */
#include "menus/LevelMAnger.h"

#include "menus/PlayGame.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {

LevelMAnger::LevelMAnger() {
    bind("NextCharacter", &LevelMAnger::NextCharacter);
    bind("PreviousCharacter", &LevelMAnger::PreviousCharacter);
    bind("SelectCharcter", &LevelMAnger::SelectCharcter);
    bind("UnlockCharacter", &LevelMAnger::UnlockCharacter);
    bind("Home", &LevelMAnger::Home);
}

void LevelMAnger::refresh_cash() {
    if (score) score->text = std::to_string(store().get_int(keys::Score));
}

void LevelMAnger::start() {
    refresh_cash();
}
void LevelMAnger::update() {
    refresh_cash();
}

void LevelMAnger::step_car(int delta) {
    // The old entries must be hidden before i changes, since i is the only record of what is on
    // show.
    set_active(entry(Car, i), false);
    set_active(entry(Specs, i), false);
    set_active(entry(UnlockImage, i), false);
    i += delta;
    const bool unlocked = PlayGame::car_unlocked(store(), i);
    set_active(entry(UnlockImage, i), !unlocked);
    set_active(entry(Car, i), true);
    set_active(entry(Specs, i), true);
    set_active(SelectBtn, unlocked);
}

void LevelMAnger::NextCharacter() {
    // Stops at car 4, the last index; together with the lower bound in PreviousCharacter this
    // keeps i within 0..4.
    if (i > 3) return;
    step_car(+1);
}

void LevelMAnger::PreviousCharacter() {
    if (i >= 1 && i <= 4) step_car(-1);
    if (i == 0) set_active(SelectBtn, true);
}

void LevelMAnger::SelectCharcter() {
    store().set_int(keys::Car, i);
    scenes().load("LevelSelection");
}

void LevelMAnger::UnlockCharacter() {
    // Cars 0 and 4 have price 0 in the table, so without this range check they would count as
    // affordable.
    if (i < 1 || i > 3) return;
    const std::int32_t cash = store().get_int(keys::Score);
    if (cash < kPrices[i]) return;
    // The unlock record holds the car's own number: buying car 2 with 7000 cash stores 2 under its
    // key and leaves 1000.
    store().set_int(keys::picker_unlock(i), i);
    set_active(entry(UnlockImage, i), false);
    set_active(SelectBtn, true);
    store().set_int(keys::Score, cash - kPrices[i]);
    set_active(UnlockButton, false);
}

void LevelMAnger::Home() {
    scenes().load("MainMenu");
}

}  // namespace qv
