#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdKind.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/ads/VideoResult.h"

namespace qv {

// What the renderer draws for an open full-screen ad. While one is open it takes all input.
struct AdOverlay {
    AdNetwork network = AdNetwork::admob;
    AdKind kind = AdKind::admob;
    AdFormat format = AdFormat::interstitial;
    std::string placement;      // Vidora placement name; empty for AdMob and Heyzap
    double duration = 0.0;      // s of the whole countdown
    double seconds_left = 0.0;  // s until it ends by itself
    bool closable = false;      // the close button is shown (overlay_close_button())
    std::int64_t opened = 0;    // the network's tick it opened: tells one showing from the next
};

// The full-screen ad of one simulated network: at most one open at a time. It ends by itself when
// its countdown is over (finished), or when closed once closable (skipped), or through end().
// A completion is called exactly once, from advance(), close() or end(); never from open() or
// fail_later(), so a show never calls back into the game from inside itself.
class FullScreenAdPlayer {
public:
    using Completion = std::function<void(VideoResult)>;
    // Told of every ending (stats), before the completion.
    using EndListener = std::function<void(AdKind, VideoResult)>;

    FullScreenAdPlayer(AdNetwork network, EndListener on_end);

    bool busy() const { return open_.has_value(); }

    void open(AdKind kind, std::string placement, const AdKindSettings& settings, std::int64_t now,
              Completion done);

    // A show that could not play: `done` gets `failed` on the next advance(). The end listener
    // is told at once.
    void fail_later(AdKind kind, Completion done);

    // Delivers queued failures, then finishes an overlay whose countdown is over.
    void advance(std::int64_t now);

    // Closes the open overlay as skipped. False when none is open or it is not closable yet.
    bool close(std::int64_t now);

    // Ends the open overlay with `result`, closable or not. False when none is open.
    bool end(VideoResult result);

    std::optional<AdOverlay> overlay(std::int64_t now) const;
    std::int64_t opened_at() const;  // tick the open overlay opened; 0 when none

private:
    struct Open {
        AdKind kind;
        std::string placement;
        std::int64_t opened;
        std::int64_t ends;
        std::int64_t closable_from;
        Completion done;
    };

    void finish(VideoResult result);

    AdNetwork network_;
    EndListener on_end_;
    std::optional<Open> open_;
    std::vector<Completion> failures_;  // waiting for the next advance()
};

}  // namespace qv
