#pragma once

#include <string>

namespace qv {

// Banner size in reference pixels of a 1280 x 720 screen (see AdLayout.h).
struct BannerSize {
    int width = 0;
    int height = 0;
};

// The AdMob bridge as the game uses it: named banners over the game's view, one interstitial and
// one rewarded video loaded at a time. Every call returns at once; ads load in the background and
// the ready questions answer from what has loaded by the moment of the call.
class AdMobBridge {
public:
    // The bridge's own standard sizes.
    static constexpr BannerSize kStandardBanner{320, 50};
    static constexpr BannerSize kMediumRectangle{300, 250};

    // Banner position codes 1..9: rows top, middle, bottom; columns left, centre, right.
    // 0 is reserved by the bridge for absolute placement and is not supported.
    static constexpr int kTopLeft = 1;
    static constexpr int kTopCentre = 2;
    static constexpr int kTopRight = 3;
    static constexpr int kMiddleLeft = 4;
    static constexpr int kMiddleCentre = 5;
    static constexpr int kMiddleRight = 6;
    static constexpr int kBottomLeft = 7;
    static constexpr int kBottomCentre = 8;
    static constexpr int kBottomRight = 9;

    virtual ~AdMobBridge() = default;

    virtual void initialise(const std::string& banner_unit_id,
                            const std::string& interstitial_unit_id) = 0;

    // A banner stays on screen, over every scene, until removed by the same name.
    // `position` is a code 1..9; `vertical_margin` in reference pixels away from the anchored edge.
    virtual void show_banner(const std::string& name, int width, int height, int position,
                             int vertical_margin) = 0;
    virtual void remove_banner(const std::string& name) = 0;

    virtual bool interstitial_ready() const = 0;
    virtual void show_interstitial() = 0;
    virtual void request_interstitial() = 0;  // load the next interstitial

    virtual bool rewarded_ready() const = 0;
    virtual void show_rewarded() = 0;
    virtual void request_rewarded(const std::string& ad_unit_id) = 0;
};

}  // namespace qv
