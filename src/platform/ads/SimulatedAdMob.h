#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdLayout.h"
#include "platform/ads/AdMobBridge.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/ads/SimulatedAdSettings.h"

namespace qv {

// A banner on screen, in the order shown (later ones are drawn on top).
struct AdBanner {
    std::string name;
    int width = 0;     // reference pixels
    int height = 0;    // reference pixels
    int position = 0;  // code 1..9
    int vertical_margin = 0;
    AdRect rect;  // banner_rect() of the above
};

// The desktop AdMob: banners kept by name, an interstitial that loads `load_delay` after each
// request and is used up by a show, and a rewarded video that loads after request_rewarded().
// Nothing shows or loads before initialise(). An empty unit identifier gives loads that never
// fill (the real service behaves so too).
class SimulatedAdMob final : public AdMobBridge, public SimulatedAdNetwork {
public:
    // Throws std::invalid_argument naming each bad field.
    explicit SimulatedAdMob(const SimulatedAdMobSettings& settings);

    void initialise(const std::string& banner_unit_id,
                    const std::string& interstitial_unit_id) override;
    // Showing a name already on screen replaces that banner; a bad position code or size shows
    // nothing and notes a problem.
    void show_banner(const std::string& name, int width, int height, int position,
                     int vertical_margin) override;
    // Removing a name not on screen does nothing.
    void remove_banner(const std::string& name) override;
    bool interstitial_ready() const override;
    void show_interstitial() override;
    void request_interstitial() override;
    bool rewarded_ready() const override;
    // The result (finished, skipped, failed) is counted in stats(AdKind::admob_rewarded); the
    // bridge tells the game nothing.
    void show_rewarded() override;
    void request_rewarded(const std::string& ad_unit_id) override;

    bool initialised() const { return initialised_; }
    const std::vector<AdBanner>& banners() const { return banners_; }
    const AdBanner* banner(std::string_view name) const;  // nullptr when not on screen

private:
    bool initialised_ = false;
    std::string banner_unit_id_;
    std::vector<AdBanner> banners_;
};

}  // namespace qv
