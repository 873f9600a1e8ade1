/*
 * Adds a cash display and purchases to the browsing of CarPicker. The cash text is read from the
 * store again on each update, so a purchase made through buy_car shows without any further call.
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

void LevelMAnger::UnlockCharacter() {
    // Cars 0 and 4 have price 0 in the table, so without this test car 4 would be unlocked for
    // nothing.
    if (i < 1 || i > 3) return;
    const std::int32_t cash = store().get_int(keys::Score);
    if (cash < kPrices[i]) return;
    buy_car(cash, kPrices[i]);
}

void LevelMAnger::Home() {
    scenes().load("MainMenu");
}

}  // namespace qv
