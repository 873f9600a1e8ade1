/*
 * Runs the load state of one ad kind on whole microsecond ticks. A load begun by initialise,
 * request, take or a mode change ends in advance once its due tick has come, either ready or
 * empty. The forced fill modes bypass that state. Loads and plays draw from one seeded generator,
 * so the order of calls affects the outcomes.
 */
#include "platform/ads/AdSlot.h"

#include <cmath>

namespace qv {

// Zero, negative and non-finite durations give 0 ticks. A frame of 1/60 s rounds up to 16667, so
// 60 frames make 1000020 ticks.
std::int64_t ad_ticks(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    return std::llround(seconds * 1e6);
}

double ad_seconds(std::int64_t ticks) {
    return static_cast<double>(ticks) / 1e6;
}

AdSlot::AdSlot(const AdKindSettings& settings, bool loads_on_its_own, std::uint64_t seed)
    : settings_(settings), auto_load_(loads_on_its_own), mode_(settings.fill), rng_(seed) {}

void AdSlot::initialise(std::int64_t now, bool can_fill) {
    can_fill_ = can_fill;
    if (initialised_) return;
    initialised_ = true;
    if (auto_load_ && mode_ == AdFillMode::normal) start_load(now);
}

bool AdSlot::request(std::int64_t now, bool unit_ok) {
    if (!initialised_) return false;
    // In a forced mode the request counts as accepted but starts no load.
    if (mode_ != AdFillMode::normal) return true;
    if (state_ == State::idle) {
        unit_ok_ = unit_ok;
        start_load(now);
    }
    return true;
}

void AdSlot::start_load(std::int64_t now) {
    state_ = State::loading;
    due_ = now + ad_ticks(settings_.load_delay);
}

void AdSlot::advance(std::int64_t now) {
    if (mode_ != AdFillMode::normal || state_ != State::loading || now < due_) return;
    // Draw even when the load cannot fill, so the same seed gives the same run either way.
    const bool filled = draw() < settings_.fill_rate && can_fill_ && unit_ok_;
    if (filled) {
        state_ = State::ready;
    } else if (auto_load_) {
        start_load(now);
    } else {
        state_ = State::idle;
    }
}

bool AdSlot::ready() const {
    switch (mode_) {
        case AdFillMode::always_ready:
            return initialised_;
        case AdFillMode::never_ready:
            return false;
        case AdFillMode::normal:
            return state_ == State::ready;
    }
    return false;
}

AdSlot::Take AdSlot::take(std::int64_t now) {
    if (!ready()) return Take::not_ready;
    if (mode_ == AdFillMode::normal) {
        if (auto_load_) {
            start_load(now);
        } else {
            state_ = State::idle;
        }
    }
    // This draw applies in always_ready too. In normal mode the ad is already used up, even if it
    // fails to play.
    return draw() < settings_.play_failure_rate ? Take::fails_to_play : Take::plays;
}

void AdSlot::set_fill_mode(AdFillMode mode, std::int64_t now) {
    mode_ = mode;
    // Drops a ready ad or running load, even when the mode stays the same.
    state_ = State::idle;
    if (mode == AdFillMode::normal && auto_load_ && initialised_) start_load(now);
}

// The largest result is just below 1, so with a strict comparison a rate of 1 passes every draw
// and a rate of 0 none.
double AdSlot::draw() {
    // 53 random bits into [0, 1): std::uniform_real_distribution differs between libraries.
    return static_cast<double>(rng_() >> 11) * 0x1.0p-53;
}

}  // namespace qv
