#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace qv {

// The service object's identifiers for the ad networks and Play Games. All values come from the
// scene set-up (see scenes/ServiceSettings.h); none is a constant of the program. When created it
// initialises the three ad networks, and only the first such object survives scene loads.
class Plugins : public Component {
public:
    std::string Admob_ID;         // AdMob interstitial ad unit
    std::string Admob_Banner_ID;  // AdMob banner ad unit
    std::string Vidora_ID;        // Vidora game id, decimal digits
    std::string Heyzap_ID;        // Heyzap publisher id
    std::string Achievements_1_ID;
    std::string Achievements_2_ID;
    std::string Achievements_3_ID;
    std::string Achievements_4_ID;
    std::string Achievements_5_ID;
    std::string LeaderBoard_1ID;
    std::string LeaderBoard_2ID;
    std::string LeaderBoard_3ID;
    std::string LeaderBoard_4ID;
    // Scores sent to the leaderboards, as decimal text (the numbers themselves).
    std::string SettingsStore_For_LeaderBoard_1;
    std::string SettingsStore_For_LeaderBoard_2;
    std::string SettingsStore_For_LeaderBoard_3;
    std::string SettingsStore_For_LeaderBoard_4;
    std::vector<std::string> ArrayIDs;  // further identifiers; nothing reads them

    void awake() override;

    // Achievement 1..5 and leaderboard 1..4 by number; empty text outside the range.
    const std::string& achievement_id(int number) const;
    const std::string& leaderboard_id(int number) const;
    const std::string& leaderboard_score(int number) const;
};

// One class-wide leaderboard identifier (a setting); no operation reads it.
class GPGSIds {
public:
    static inline std::string leaderboard_leaderboard;
};

}  // namespace qv
