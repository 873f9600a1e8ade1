/*
 * Holds the service identifiers and, on waking, starts the ad networks with them and makes its
 * object outlive scene loads. Other code then reads ids and scores by number through the three
 * lookups, which return references into this object, so a caller must not keep them beyond its
 * life.
 */
#include "services/Plugins.h"

#include "platform/ads/AdMobBridge.h"
#include "platform/ads/Heyzap.h"
#include "platform/ads/VidoraNetwork.h"
#include "platform/app/Engine.h"

namespace qv {

namespace {
// Has static lifetime because the lookups return it by reference for numbers out of range.
const std::string kNone;
}

void Plugins::awake() {
    // A copy that arrives with a reload of its scene removes itself at the end of the frame, but
    // still initialises the networks first.
    if (scenes().count_active<Plugins>() >= 2) scenes().destroy(object());
    scenes().make_persistent(object());

    Services& s = engine().services();
    // A network without a bridge is a null pointer and is skipped, while the others still start.
    if (s.admob) {
        // The banner unit goes first and the interstitial unit second; both are strings, so the
        // compiler would not notice a swap.
        s.admob->initialise(Admob_Banner_ID, Admob_ID);
        // Asks for the first ad now, since showing one later depends on it having been loaded;
        // later requests follow each showing.
        s.admob->request_interstitial();
    }
    if (s.vidora) s.vidora->initialise(Vidora_ID, false);
    if (s.heyzap) {
        s.heyzap->start(Heyzap_ID, 0);
        s.heyzap->fetch_interstitial();
    }
    log().write("Admob ID" + Admob_ID);
    log().write("Admob Banner ID" + Admob_Banner_ID);
    log().write("Vidora ID" + Vidora_ID);
    log().write("Heyzap ID" + Heyzap_ID);
}

// Numbers start at 1, so 0 and 6 both give the empty text.
const std::string& Plugins::achievement_id(int number) const {
    switch (number) {
        case 1:
            return Achievements_1_ID;
        case 2:
            return Achievements_2_ID;
        case 3:
            return Achievements_3_ID;
        case 4:
            return Achievements_4_ID;
        case 5:
            return Achievements_5_ID;
        default:
            return kNone;
    }
}

const std::string& Plugins::leaderboard_id(int number) const {
    switch (number) {
        case 1:
            return LeaderBoard_1ID;
        case 2:
            return LeaderBoard_2ID;
        case 3:
            return LeaderBoard_3ID;
        case 4:
            return LeaderBoard_4ID;
        default:
            return kNone;
    }
}

const std::string& Plugins::leaderboard_score(int number) const {
    switch (number) {
        case 1:
            return SettingsStore_For_LeaderBoard_1;
        case 2:
            return SettingsStore_For_LeaderBoard_2;
        case 3:
            return SettingsStore_For_LeaderBoard_3;
        case 4:
            return SettingsStore_For_LeaderBoard_4;
        default:
            return kNone;
    }
}

}  // namespace qv
