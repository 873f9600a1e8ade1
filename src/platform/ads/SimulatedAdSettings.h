#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// How a simulated ad kind fills.
enum class AdFillMode {
    normal,        // loads take `load_delay` and fill with chance `fill_rate`
    always_ready,  // ready whenever the network is initialised; a show does not use it up
    never_ready,   // never ready; requests are counted and go nowhere
};

std::string_view fill_mode_name(AdFillMode mode);  // "normal", "always_ready", "never_ready"
std::optional<AdFillMode> parse_fill_mode(std::string_view name);

// Loading and playing of one kind of full-screen ad on a simulated network.
struct AdKindSettings {
    AdFillMode fill = AdFillMode::normal;
    double load_delay = 1.0;         // s from a request (or automatic load) to a filled ad, >= 0
    double fill_rate = 1.0;          // 0..1 chance that a finished load has an ad
    double play_failure_rate = 0.0;  // 0..1 chance that a ready ad fails to play when shown
    double duration = 5.0;           // s the full-screen overlay counts down, > 0
    double closable_after = 0.0;  // s into the countdown before the close button shows, 0..duration
};

// Interstitials count down 5 s; rewarded videos 15 s.
inline AdKindSettings interstitial_defaults() {
    return AdKindSettings{};
}
inline AdKindSettings rewarded_defaults() {
    AdKindSettings s;
    s.duration = 15.0;
    return s;
}

struct SimulatedAdMobSettings {
    AdKindSettings interstitial = interstitial_defaults();
    AdKindSettings rewarded = rewarded_defaults();
    std::uint64_t seed = 1;  // for fill and play-failure draws; same seed, same run
};

struct SimulatedVidoraSettings {
    AdKindSettings video = interstitial_defaults();  // the default placement
    AdKindSettings rewarded = rewarded_defaults();   // the named rewarded placement
    std::string default_placement = "video";         // the default placement's own name
    std::string rewarded_placement = "rewardedVideo";
    std::uint64_t seed = 2;
};

struct SimulatedHeyzapSettings {
    AdKindSettings interstitial = interstitial_defaults();
    std::uint64_t seed = 3;
};

// All three networks, for AdSimulation.
struct SimulatedAdSettings {
    SimulatedAdMobSettings admob;
    SimulatedVidoraSettings vidora;
    SimulatedHeyzapSettings heyzap;
};

// Each returns one line per problem, naming the field ("admob.rewarded.fill_rate = 1.5 is outside
// 0..1"); empty when the settings are usable. The simulated networks refuse settings with problems.
std::vector<std::string> check(const AdKindSettings& settings, std::string_view where);
std::vector<std::string> check(const SimulatedAdMobSettings& settings);
std::vector<std::string> check(const SimulatedVidoraSettings& settings);
std::vector<std::string> check(const SimulatedHeyzapSettings& settings);
std::vector<std::string> check(const SimulatedAdSettings& settings);

// Throws std::invalid_argument listing the problems, if there are any.
void throw_if_problems(const std::vector<std::string>& problems, std::string_view what);

}  // namespace qv
