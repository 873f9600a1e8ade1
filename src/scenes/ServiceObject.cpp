/*
 * Builds the object that carries the ad and Play Games components and copies the identifiers from
 * the service settings into it. GPGDemo looks up Plugins on its own object, so the two have to be
 * added to the same one. Plugins::awake passes these ids to the ad networks, so they must be
 * filled in before it runs.
 */
#include "scenes/ServiceObject.h"

#include "platform/scene/Scene.h"
#include "scenes/ServiceSettings.h"
#include "services/GPGDemo.h"
#include "services/Plugins.h"

namespace qv {

GameObject& create_service_object(Scene& scene) {
    const ServiceSettings& s = service_settings();
    GameObject& obj = scene.create("Plugins");
    Plugins& p = obj.add<Plugins>();
    p.Admob_ID = s.admob_interstitial_unit;
    p.Admob_Banner_ID = s.admob_banner_unit;
    p.Vidora_ID = s.vidora_game_id;
    p.Heyzap_ID = s.heyzap_publisher_id;
    // The arrays count from 0 and the fields from 1, so achievements[2] becomes Achievements_3_ID,
    // which achievement_id(3) returns; the leaderboards and their scores shift the same way.
    p.Achievements_1_ID = s.achievements[0];
    p.Achievements_2_ID = s.achievements[1];
    p.Achievements_3_ID = s.achievements[2];
    p.Achievements_4_ID = s.achievements[3];
    p.Achievements_5_ID = s.achievements[4];
    p.LeaderBoard_1ID = s.leaderboards[0];
    p.LeaderBoard_2ID = s.leaderboards[1];
    p.LeaderBoard_3ID = s.leaderboards[2];
    p.LeaderBoard_4ID = s.leaderboards[3];
    p.SettingsStore_For_LeaderBoard_1 = s.leaderboard_scores[0];
    p.SettingsStore_For_LeaderBoard_2 = s.leaderboard_scores[1];
    p.SettingsStore_For_LeaderBoard_3 = s.leaderboard_scores[2];
    p.SettingsStore_For_LeaderBoard_4 = s.leaderboard_scores[3];
    p.ArrayIDs = s.further_ids;
    obj.add<GPGDemo>().leaderboard = s.gpgs_leaderboard;
    GPGSIds::leaderboard_leaderboard = s.gpgs_leaderboard;
    return obj;
}

}  // namespace qv
