#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdKind.h"
#include "platform/ads/AdRecords.h"
#include "platform/ads/AdSlot.h"
#include "platform/ads/FullScreenAdPlayer.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/ads/VideoResult.h"

namespace qv {

// What the three simulated networks share: their own clock, moved only by advance(); the
// full-screen overlay; the recorded calls, problems and counters.
class SimulatedAdNetwork {
public:
    explicit SimulatedAdNetwork(AdNetwork network);
    virtual ~SimulatedAdNetwork() = default;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    AdNetwork network() const { return network_; }

    // Called once per frame with real (unscaled) frame seconds; negative or NaN counts as 0.
    // Loads finish, overlays count down, and queued results are delivered here.
    void advance(double real_seconds);
    double now() const { return ad_seconds(now_); }  // s since this network was built

    // The open overlay takes all input until it ends.
    bool takes_input() const { return player_.busy(); }
    std::optional<AdOverlay> overlay() const { return player_.overlay(now_); }
    std::int64_t overlay_opened_at() const { return player_.opened_at(); }
    bool close_overlay() { return player_.close(now_); }  // as skipped, once closable
    bool end_video(VideoResult result) { return player_.end(result); }

    // False (and a problem noted) for a kind of another network.
    bool set_fill_mode(AdKind kind, AdFillMode mode);
    std::optional<AdFillMode> fill_mode(AdKind kind) const;
    // Readiness without recording a call, for the console and drawing.
    bool is_ready(AdKind kind) const;

    AdKindStats stats(AdKind kind) const;
    // The most recent calls and problems, oldest first: a long session asks for readiness every
    // frame, so only this many are kept.
    static constexpr std::size_t kHistory = 256;
    const std::deque<AdCall>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    // Bad input and ignored calls, one readable line each ("show_banner \"GP\": position 0 ...").
    const std::deque<std::string>& problems() const { return problems_; }

protected:
    std::int64_t now_ticks() const { return now_; }
    void record(std::string name, std::vector<std::string> args = {}) const;
    void problem(std::string line) const;
    void count_request(AdKind kind) { ++stats_[kind].requests; }

    void add_slot(AdKind kind, const AdKindSettings& settings, bool loads_on_its_own,
                  std::uint64_t seed);
    AdSlot& slot(AdKind kind) { return slots_.at(kind); }
    const AdSlot& slot(AdKind kind) const { return slots_.at(kind); }

    // Shows the ready ad of `kind` as an overlay, or reports `failed` through `done` on the next
    // advance(). `what` names the call for the problem line.
    void present(AdKind kind, const std::string& what, std::string placement,
                 FullScreenAdPlayer::Completion done);
    // A show that cannot even be tried: `done` gets `failed` on the next advance().
    void present_failure(AdKind kind, FullScreenAdPlayer::Completion done);

private:
    AdNetwork network_;
    std::int64_t now_ = 0;
    std::map<AdKind, AdSlot> slots_;
    std::map<AdKind, AdKindStats> stats_;
    FullScreenAdPlayer player_;
    mutable std::deque<AdCall> calls_;  // readiness questions are const and still recorded
    mutable std::deque<std::string> problems_;
};

}  // namespace qv
