#pragma once

#include "platform/ads/AdSimulation.h"

namespace qv::test {

inline constexpr double kFrame = 1.0 / 60.0;

// Advances in whole frames, as the engine does, so float sums behave as in the game.
inline void run_frames(AdSimulation& sim, int frames) {
    for (int i = 0; i < frames; ++i) sim.advance(kFrame);
}

inline void run_seconds(AdSimulation& sim, double seconds) {
    run_frames(sim, static_cast<int>(seconds * 60.0 + 0.5));
}

// The networks as the service object starts them.
inline void start_networks(AdSimulation& sim) {
    sim.admob().initialise("banner-unit", "interstitial-unit");
    sim.vidora().initialise("1234567", false);
    sim.heyzap().start("publisher", 0);
}

}  // namespace qv::test
