/*
 * Runs one network's full-screen ad from opening to a single result, on clock ticks the caller
 * passes in. An open ad ends through finish(), whether its countdown ran out or close() or end()
 * was called; a show that could not play never opens and waits for advance() instead.
 */
#include "platform/ads/FullScreenAdPlayer.h"

#include <utility>

#include "platform/ads/AdSlot.h"

namespace qv {

FullScreenAdPlayer::FullScreenAdPlayer(AdNetwork network, EndListener on_end)
    : network_(network), on_end_(std::move(on_end)) {}

void FullScreenAdPlayer::open(AdKind kind, std::string placement, const AdKindSettings& settings,
                              std::int64_t now, Completion done) {
    // Assigning replaces an ad still open and drops its completion uncalled, so busy() must be
    // false here.
    open_ = Open{kind,
                 std::move(placement),
                 now,
                 now + ad_ticks(settings.duration),
                 now + ad_ticks(settings.closable_after),
                 std::move(done)};
}

void FullScreenAdPlayer::fail_later(AdKind kind, Completion done) {
    if (on_end_) on_end_(kind, VideoResult::failed);
    // An empty completion is not queued, as calling it would throw.
    if (done) failures_.push_back(std::move(done));
}

void FullScreenAdPlayer::advance(std::int64_t now) {
    // Swap first: a completion may show another ad, which must wait for the next frame.
    std::vector<Completion> due;
    due.swap(failures_);
    for (Completion& done : due) done(VideoResult::failed);
    if (open_ && now >= open_->ends) finish(VideoResult::finished);
}

bool FullScreenAdPlayer::close(std::int64_t now) {
    if (!open_ || now < open_->closable_from) return false;
    finish(VideoResult::skipped);
    return true;
}

bool FullScreenAdPlayer::end(VideoResult result) {
    if (!open_) return false;
    finish(result);
    return true;
}

void FullScreenAdPlayer::finish(VideoResult result) {
    // Moved out first because the reset destroys the stored completion, which is still to be
    // called.
    Open ended = std::move(*open_);
    open_.reset();  // before the callbacks, which may open the next one
    if (on_end_) on_end_(ended.kind, result);
    if (ended.done) ended.done(result);
}

std::optional<AdOverlay> FullScreenAdPlayer::overlay(std::int64_t now) const {
    if (!open_) return std::nullopt;
    AdOverlay o;
    o.network = network_;
    o.kind = open_->kind;
    o.format = format_of(open_->kind);
    o.placement = open_->placement;
    o.duration = ad_seconds(open_->ends - open_->opened);
    // A 15 s video opened at 2 s has 11 s left at 6 s.
    o.seconds_left = now >= open_->ends ? 0.0 : ad_seconds(open_->ends - now);
    o.closable = now >= open_->closable_from;
    o.opened = open_->opened;
    return o;
}

std::int64_t FullScreenAdPlayer::opened_at() const {
    // An ad opened before the clock first moves also gives 0; busy() tells the two apart.
    return open_ ? open_->opened : 0;
}

}  // namespace qv
