#pragma once

#include <optional>
#include <string>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/ads/VidoraNetwork.h"

namespace qv {

// The desktop Vidora network. It knows two placements: the default one (an interstitial video,
// also reachable by its name, "video") and the named rewarded one ("rewardedVideo"). Each loads on
// its own: `load_delay` after the first initialise, again after each show and after an empty
// load. A game id that is not decimal digits gives loads that never fill. Unknown placement
// names are never ready, and showing one reports `failed`.
class SimulatedVidora final : public VidoraNetwork, public SimulatedAdNetwork {
public:
    // Throws std::invalid_argument naming each bad field.
    explicit SimulatedVidora(const SimulatedVidoraSettings& settings);

    void initialise(const std::string& game_id, bool test_mode) override;
    bool ready() const override;
    bool ready(const std::string& placement) const override;
    void show() override;
    void show(const std::string& placement, ShowCompletion done) override;

    bool initialised() const { return initialised_; }
    bool test_mode() const { return test_mode_; }
    const std::string& default_placement() const { return default_placement_; }
    const std::string& rewarded_placement() const { return rewarded_placement_; }

private:
    std::optional<AdKind> kind_of(const std::string& placement) const;

    bool initialised_ = false;
    bool test_mode_ = false;
    std::string default_placement_;
    std::string rewarded_placement_;
};

}  // namespace qv
