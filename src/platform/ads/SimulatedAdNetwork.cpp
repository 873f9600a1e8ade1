/*
 * Runs the clock, ad slots, overlay player and counters that a simulated network builds on. A
 * derived class adds its slots once, then routes its shows through present(), which takes an ad
 * from the slot and either opens it in the player or queues a failure. Time moves only in
 * advance(), and results come back through the player to the counters. Calls and problems go into
 * bounded histories that const questions may also write to.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <utility>

namespace qv {

SimulatedAdNetwork::SimulatedAdNetwork(AdNetwork network)
    : network_(network), player_(network, [this](AdKind kind, VideoResult result) {
          AdKindStats& s = stats_[kind];
          switch (result) {
              case VideoResult::finished:
                  ++s.finished;
                  break;
              case VideoResult::skipped:
                  ++s.skipped;
                  break;
              case VideoResult::failed:
                  ++s.failed;
                  break;
          }
      }) {}

void SimulatedAdNetwork::advance(double real_seconds) {
    now_ += ad_ticks(real_seconds);
    // Slots move before the player, so a completion delivered in this frame already sees the loads
    // that finished in it.
    for (auto& [kind, s] : slots_) s.advance(now_);
    player_.advance(now_);
}

bool SimulatedAdNetwork::set_fill_mode(AdKind kind, AdFillMode mode) {
    auto it = slots_.find(kind);
    if (it == slots_.end()) {
        problem("set_fill_mode: " + std::string(ad_kind_name(kind)) + " is not served by " +
                std::string(ad_network_name(network_)));
        return false;
    }
    it->second.set_fill_mode(mode, now_);
    return true;
}

std::optional<AdFillMode> SimulatedAdNetwork::fill_mode(AdKind kind) const {
    auto it = slots_.find(kind);
    if (it == slots_.end()) return std::nullopt;
    return it->second.fill_mode();
}

bool SimulatedAdNetwork::is_ready(AdKind kind) const {
    auto it = slots_.find(kind);
    return it != slots_.end() && it->second.ready();
}

AdKindStats SimulatedAdNetwork::stats(AdKind kind) const {
    auto it = stats_.find(kind);
    return it == stats_.end() ? AdKindStats{} : it->second;
}

void SimulatedAdNetwork::record(std::string name, std::vector<std::string> args) const {
    // Dropping the oldest entry first keeps the size at kHistory: with 256 calls held, the next
    // one pushes out the first.
    if (calls_.size() == kHistory) calls_.pop_front();
    calls_.push_back(AdCall{std::move(name), std::move(args)});
}

void SimulatedAdNetwork::problem(std::string line) const {
    if (problems_.size() == kHistory) problems_.pop_front();
    problems_.push_back(std::string(ad_network_name(network_)) + ": " + std::move(line));
}

void SimulatedAdNetwork::add_slot(AdKind kind, const AdKindSettings& settings,
                                  bool loads_on_its_own, std::uint64_t seed) {
    slots_.emplace(kind, AdSlot(settings, loads_on_its_own, seed));
    stats_[kind];
}

void SimulatedAdNetwork::present(AdKind kind, const std::string& what, std::string placement,
                                 FullScreenAdPlayer::Completion done) {
    AdSlot& s = slot(kind);
    // Asked before take(), because taking may use up the ready ad.
    if (player_.busy()) {
        // One full-screen ad per network; the ready ad stays for later.
        problem(what + ": another ad is still on screen; not shown");
        player_.fail_later(kind, std::move(done));
        return;
    }
    // A drawn play failure is part of the simulation, so it notes no problem, unlike a show with
    // nothing ready. `shown` rises only when an overlay opens; a kind can therefore have more
    // failures than shows.
    switch (s.take(now_)) {
        case AdSlot::Take::not_ready:
            problem(what + ": nothing ready; not shown");
            player_.fail_later(kind, std::move(done));
            return;
        case AdSlot::Take::fails_to_play:
            player_.fail_later(kind, std::move(done));
            return;
        case AdSlot::Take::plays:
            ++stats_[kind].shown;
            player_.open(kind, std::move(placement), s.settings(), now_, std::move(done));
            return;
    }
}

void SimulatedAdNetwork::present_failure(AdKind kind, FullScreenAdPlayer::Completion done) {
    player_.fail_later(kind, std::move(done));
}

}  // namespace qv
