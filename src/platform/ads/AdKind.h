#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace qv {

enum class AdNetwork { admob, vidora, heyzap };

// What a full-screen ad is to the player: an interstitial can be closed for nothing, a rewarded
// video earns its reward only when it runs to its end.
enum class AdFormat { interstitial, rewarded };

// Every kind of full-screen ad the simulated networks serve; one load state each.
enum class AdKind {
    admob,            // AdMob interstitial
    admob_rewarded,   // AdMob rewarded video
    vidora,           // Vidora default placement
    vidora_rewarded,  // Vidora named rewarded placement ("rewardedVideo")
    heyzap,           // Heyzap interstitial
};

inline constexpr std::array<AdKind, 5> kAllAdKinds{
    AdKind::admob, AdKind::admob_rewarded, AdKind::vidora, AdKind::vidora_rewarded, AdKind::heyzap};

// Console names: "admob", "admob_rewarded", "vidora", "vidora_rewarded", "heyzap".
std::string_view ad_kind_name(AdKind kind);
std::optional<AdKind> parse_ad_kind(std::string_view name);

std::string_view ad_network_name(AdNetwork network);  // "admob", "vidora", "heyzap"
std::string_view ad_format_name(AdFormat format);     // "interstitial", "rewarded"

AdNetwork network_of(AdKind kind);
AdFormat format_of(AdKind kind);

}  // namespace qv
