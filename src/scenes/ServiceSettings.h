#pragma once

#include <string>
#include <vector>

namespace qv {

// Every identifier of the outside services and every store address, in one place. These are
// settings of the scene set-up, not constants of the game's logic; a release build fills in the
// identifiers issued by the networks. The values below are placeholders in the right formats.
struct ServiceSettings {
    std::string admob_interstitial_unit = "ca-app-pub-0000000000000000/1000000001";
    std::string admob_banner_unit = "ca-app-pub-0000000000000000/1000000002";
    std::string admob_rewarded_unit = "ca-app-pub-0000000000000000/1000000003";
    std::string vidora_game_id = "1000001";
    std::string heyzap_publisher_id = "0123456789abcdef0123456789abcdef";
    std::string achievements[5] = {"CgkQuorvaleAch01", "CgkQuorvaleAch02", "CgkQuorvaleAch03",
                                   "CgkQuorvaleAch04", "CgkQuorvaleAch05"};
    std::string leaderboards[4] = {"CgkQuorvaleLdb01", "CgkQuorvaleLdb02", "CgkQuorvaleLdb03",
                                   "CgkQuorvaleLdb04"};
    std::string leaderboard_scores[4] = {"0", "0", "0", "0"};
    std::vector<std::string> further_ids;
    std::string gpgs_leaderboard = "CgkQuorvaleLdb00";

    std::string store_host = "play.google.com";
    std::string package_id = "com.quorvale.parking";
    std::string developer_name = "Quorvale Games";
    std::string share_subject = "Quorvale";
};

// The settings the game runs with.
const ServiceSettings& service_settings();

}  // namespace qv
