/*
 * Answers the game's AdMob calls on the desktop: each bridge call is recorded first, then checked,
 * and bad input or a call that comes too early becomes a problem line instead of an exception.
 * Banners are kept here in drawing order, while the interstitial and the rewarded video are slots
 * of the shared network base. A request starts a load on its slot, advance() in the base moves the
 * clock that finishes it, and a show hands the slot to present().
 */
#include "platform/ads/SimulatedAdMob.h"

#include <algorithm>

namespace qv {

namespace {

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

SimulatedAdMob::SimulatedAdMob(const SimulatedAdMobSettings& settings)
    : SimulatedAdNetwork(AdNetwork::admob) {
    // Bad settings throw here, before any slot is built from them.
    throw_if_problems(check(settings), "SimulatedAdMob");
    add_slot(AdKind::admob, settings.interstitial, false, settings.seed);
    // The exclusive-or with a fixed non-zero number gives the rewarded slot a seed that always
    // differs from the interstitial's, yet still follows from the one setting, so runs stay
    // repeatable.
    add_slot(AdKind::admob_rewarded, settings.rewarded, false, settings.seed ^ 0x9e3779b97f4a7c15);
}

void SimulatedAdMob::initialise(const std::string& banner_unit_id,
                                const std::string& interstitial_unit_id) {
    record("initialise", {banner_unit_id, interstitial_unit_id});
    // Neither empty id stops the call: the network still counts as initialised, so later calls
    // fail for the missing id and not for coming too early.
    if (banner_unit_id.empty())
        problem("initialise: banner unit id is empty; banners will not show");
    if (interstitial_unit_id.empty()) {
        problem("initialise: interstitial unit id is empty; interstitials will never load");
    }
    initialised_ = true;
    banner_unit_id_ = banner_unit_id;
    slot(AdKind::admob).initialise(now_ticks(), !interstitial_unit_id.empty());
    // Rewarded loads bring their own unit id with each request.
    slot(AdKind::admob_rewarded).initialise(now_ticks(), true);
}

void SimulatedAdMob::show_banner(const std::string& name, int width, int height, int position,
                                 int vertical_margin) {
    record("show_banner", {name, std::to_string(width), std::to_string(height),
                           std::to_string(position), std::to_string(vertical_margin)});
    // All checks come before the old banner is erased, so a rejected call leaves a banner already
    // shown under this name untouched.
    const std::string what = "show_banner " + quoted(name);
    if (!initialised_) {
        problem(what + ": called before initialise; not shown");
        return;
    }
    if (banner_unit_id_.empty()) {
        problem(what + ": no banner unit id; not shown");
        return;
    }
    if (width <= 0 || height <= 0) {
        problem(what + ": size " + std::to_string(width) + " x " + std::to_string(height) +
                " must be positive; not shown");
        return;
    }
    const std::optional<AdRect> rect = banner_rect(position, width, height, vertical_margin);
    if (!rect) {
        problem(what + ": position code " + std::to_string(position) +
                " is outside 1..9; not shown");
        return;
    }
    // Replacing moves the banner to the top of the drawing order, as a fresh show would.
    std::erase_if(banners_, [&](const AdBanner& b) { return b.name == name; });
    banners_.push_back(AdBanner{name, width, height, position, vertical_margin, *rect});
}

void SimulatedAdMob::remove_banner(const std::string& name) {
    record("remove_banner", {name});
    std::erase_if(banners_, [&](const AdBanner& b) { return b.name == name; });
}

bool SimulatedAdMob::interstitial_ready() const {
    record("interstitial_ready");
    return slot(AdKind::admob).ready();
}

void SimulatedAdMob::show_interstitial() {
    record("show_interstitial");
    // No completion is passed, as the bridge has no way to report a result; the base still counts
    // it in the stats.
    present(AdKind::admob, "show_interstitial", "", nullptr);
}

void SimulatedAdMob::request_interstitial() {
    record("request_interstitial");
    // Counted before the slot is asked, so a request that is then ignored still raises the
    // counter.
    count_request(AdKind::admob);
    if (!slot(AdKind::admob).request(now_ticks(), true)) {
        problem("request_interstitial: called before initialise; ignored");
    }
}

bool SimulatedAdMob::rewarded_ready() const {
    record("rewarded_ready");
    return slot(AdKind::admob_rewarded).ready();
}

void SimulatedAdMob::show_rewarded() {
    record("show_rewarded");
    present(AdKind::admob_rewarded, "show_rewarded", "", nullptr);
}

void SimulatedAdMob::request_rewarded(const std::string& ad_unit_id) {
    record("request_rewarded", {ad_unit_id});
    count_request(AdKind::admob_rewarded);
    if (ad_unit_id.empty()) problem("request_rewarded: ad unit id is empty; it will never load");
    // An empty id is passed on as a load that cannot fill, so a false answer here means only that
    // initialise() has not run.
    if (!slot(AdKind::admob_rewarded).request(now_ticks(), !ad_unit_id.empty())) {
        problem("request_rewarded: called before initialise; ignored");
    }
}

const AdBanner* SimulatedAdMob::banner(std::string_view name) const {
    auto it = std::find_if(banners_.begin(), banners_.end(),
                           [&](const AdBanner& b) { return b.name == name; });
    // The pointer leads into the vector, so use it at once: the next show_banner() or
    // remove_banner() may move or erase the banner.
    return it == banners_.end() ? nullptr : &*it;
}

}  // namespace qv
