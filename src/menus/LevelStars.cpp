/*
 * Fills the star texts from the store once at start. A null entry is skipped without shifting the
 * others: entry 4 is still level 5.
 */
#include "menus/LevelStars.h"

#include "level/RunRecord.h"
#include "platform/app/Engine.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {

void LevelStars::start() {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        const int level = static_cast<int>(i) + 1;
        stars[i]->text = run_record::stars_text(store().get_int(keys::level_stars(level)));
    }
}

}  // namespace qv
