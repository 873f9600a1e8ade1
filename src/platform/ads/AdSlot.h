#pragma once

#include <cstdint>
#include <random>

#include "platform/ads/SimulatedAdSettings.h"

namespace qv {

// The load state of one kind of ad on a simulated network: idle, loading until a tick, or ready.
// Time comes in as ticks of the owning network's clock. Used by the simulated networks only.
class AdSlot {
public:
    enum class Take { not_ready, fails_to_play, plays };

    // `loads_on_its_own`: starts loading at initialise and again after every show or empty load
    // (Vidora); otherwise a load starts only on request (AdMob, Heyzap).
    AdSlot(const AdKindSettings& settings, bool loads_on_its_own, std::uint64_t seed);

    // First call switches the slot on. `can_fill` false (a missing network identifier): every
    // load comes back empty. Later calls only update `can_fill`.
    void initialise(std::int64_t now, bool can_fill);
    bool initialised() const { return initialised_; }

    // Starts a load unless one is running or an ad is ready; `unit_ok` false (a missing ad unit
    // id for this load) makes it come back empty. False when ignored before initialise.
    bool request(std::int64_t now, bool unit_ok);

    void advance(std::int64_t now);  // finishes a load whose delay is over
    bool ready() const;

    // Uses the ready ad up (unless always ready) and draws whether it plays.
    Take take(std::int64_t now);

    AdFillMode fill_mode() const { return mode_; }
    void set_fill_mode(AdFillMode mode, std::int64_t now);

    const AdKindSettings& settings() const { return settings_; }

private:
    enum class State { idle, loading, ready };

    void start_load(std::int64_t now);
    double draw();  // uniform 0..1, the same on every standard library

    AdKindSettings settings_;
    bool auto_load_;
    AdFillMode mode_;
    State state_ = State::idle;
    bool initialised_ = false;
    bool can_fill_ = true;  // the network's identifier
    bool unit_ok_ = true;   // the running load's own unit id
    std::int64_t due_ = 0;  // tick the running load finishes
    std::mt19937_64 rng_;
};

// Seconds to clock ticks (microseconds) and back; rounding keeps 60 frames of 1/60 s >= 1 s.
std::int64_t ad_ticks(double seconds);
double ad_seconds(std::int64_t ticks);

}  // namespace qv
