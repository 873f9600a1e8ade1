/*
 * Hands the console a table of names and small reader functions, so that static fields of the
 * level and menu classes can be looked up by name while the game runs. Registering reads no field:
 * a reader fetches the value and turns it into JSON only when it is called.
 */
#include "scenes/SharedLevelFlags.h"

#include "level/Gamemanager.h"
#include "level_objects/ParkingSensors.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "menus/PlayGame.h"
#include "platform/app/Console.h"

namespace qv {

void register_shared_level_flags(Console& console) {
    struct Entry {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; one with a
        // capture would not convert to it.
        nlohmann::json (*read)();
    };
    // The names are string literals, so the pointers handed over stay valid after this function
    // returns.
    static const Entry entries[] = {
        {"Gamemanager.LevelComplete", [] { return nlohmann::json(Gamemanager::LevelComplete); }},
        {"Gamemanager.Levelfail", [] { return nlohmann::json(Gamemanager::Levelfail); }},
        {"Gamemanager.counter", [] { return nlohmann::json(Gamemanager::counter); }},
        {"Gamemanager.hitTextChange", [] { return nlohmann::json(Gamemanager::hitTextChange); }},
        {"Gamemanager.carcamerchangerequest",
         [] { return nlohmann::json(Gamemanager::carcamerchangerequest); }},
        {"Gamemanager.getLevel", [] { return nlohmann::json(Gamemanager::getLevel); }},
        {"Gamemanager.nextStatus", [] { return nlohmann::json(Gamemanager::nextStatus); }},
        {"LevelSelection.restart", [] { return nlohmann::json(LevelSelection::restart); }},
        {"LevelSelection.levelSelectionBack",
         [] { return nlohmann::json(LevelSelection::levelSelectionBack); }},
        {"PlayGame.levelmode", [] { return nlohmann::json(PlayGame::levelmode); }},
        {"Garage.carselection", [] { return nlohmann::json(Garage::carselection); }},
        {"P1.parking1", [] { return nlohmann::json(P1::parking1); }},
        {"P2.parking2", [] { return nlohmann::json(P2::parking2); }},
        {"P3.parking3", [] { return nlohmann::json(P3::parking3); }},
        {"P4.parking4", [] { return nlohmann::json(P4::parking4); }},
    };
    for (const Entry& e : entries) console.add_field(e.name, e.read);
}

}  // namespace qv
