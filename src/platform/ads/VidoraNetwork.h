#pragma once

#include <functional>
#include <string>

#include "platform/ads/VideoResult.h"

namespace qv {

// The Vidora video ad network as the game uses it. The network loads its placements on its own
// once initialised; the game never asks it to load.
class VidoraNetwork {
public:
    // Called once after a show, on the game thread, never from inside show().
    using ShowCompletion = std::function<void(VideoResult)>;

    virtual ~VidoraNetwork() = default;

    // `game_id`: decimal digits as the network issues them. Calling again is harmless.
    virtual void initialise(const std::string& game_id, bool test_mode) = 0;

    virtual bool ready() const = 0;                              // the default placement
    virtual bool ready(const std::string& placement) const = 0;  // a named placement
    virtual void show() = 0;                                     // default placement, no result
    virtual void show(const std::string& placement, ShowCompletion done) = 0;
};

}  // namespace qv
