/*
 * Fills the banner and the pause panel with the level's name and goal, then hides the banner when
 * its time is up. start stamps the game time that update measures from.
 */
#include "driving/LevelBriefing.h"

#include "level/Gamemanager.h"
#include "level/LevelCatalogue.h"
#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Widgets.h"

namespace qv {

void LevelBriefing::start() {
    const LevelData* level = LevelCatalogue::instance().level(Gamemanager::getLevel);
    // Without a level both strings are empty, which clears the labels, and the banner stays
    // hidden.
    const std::string name =
        level ? "Level " + std::to_string(level->number) + ": " + level->name : std::string();
    const std::string wants = level ? level->goal_text : std::string();
    for (Text* t : {title, pause_title}) {
        if (t) t->text = name;
    }
    for (Text* t : {goal, pause_goal}) {
        if (t) t->text = wants;
    }
    shown_at_ = clock().time();
    if (banner) banner->set_active(level != nullptr);
}

void LevelBriefing::update() {
    if (banner && banner->active_self() && clock().time() - shown_at_ >= seconds) {
        banner->set_active(false);
    }
}

}  // namespace qv
