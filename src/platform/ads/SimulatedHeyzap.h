#pragma once

#include <string>

#include "platform/ads/Heyzap.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/ads/SimulatedAdSettings.h"

namespace qv {

// The desktop Heyzap: an interstitial that loads `load_delay` after each fetch and is used up by
// a show. Nothing loads before start(); an empty publisher id gives fetches that never fill.
class SimulatedHeyzap final : public Heyzap, public SimulatedAdNetwork {
public:
    // Throws std::invalid_argument naming each bad field.
    explicit SimulatedHeyzap(const SimulatedHeyzapSettings& settings);

    void start(const std::string& publisher_id, int options) override;
    bool interstitial_available() const override;
    void show_interstitial() override;
    void fetch_interstitial() override;

    bool started() const { return started_; }
    int options() const { return options_; }

private:
    bool started_ = false;
    int options_ = 0;
};

}  // namespace qv
