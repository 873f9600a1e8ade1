#pragma once

#include <string>

namespace qv {

// The Heyzap ad client as the game uses it: one interstitial fetched at a time.
class Heyzap {
public:
    virtual ~Heyzap() = default;

    // `options`: the client's option flags; 0 = none.
    virtual void start(const std::string& publisher_id, int options) = 0;
    virtual bool interstitial_available() const = 0;
    virtual void show_interstitial() = 0;
    virtual void fetch_interstitial() = 0;
};

}  // namespace qv
