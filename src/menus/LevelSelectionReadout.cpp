/*
 * Writes the stored number once at start; later changes in the store do not show.
 */
#include "menus/LevelSelectionReadout.h"

#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace qv {

void LevelSelectionReadout::start() {
    if (text) text->text = prefix + std::to_string(store().get_int(key));
}

}  // namespace qv
