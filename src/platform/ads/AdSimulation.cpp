/*
 * Passes frame time to three simulated ad networks and routes overlay input and console commands
 * to the one concerned. Calls about a kind find their network through network(); calls about what
 * is on screen go through by_overlay_order(), which lists the networks with an open overlay from
 * bottom to top. The console commands check their JSON fields first, then act through the class's
 * own public methods and answer bad fields with an error reply.
 */
#include "platform/ads/AdSimulation.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace qv {

namespace {

nlohmann::json error_reply(const std::string& message) {
    return nlohmann::json{{"ok", false}, {"error", message}};
}

std::string kind_list() {
    std::string out;
    for (AdKind kind : kAllAdKinds) {
        if (!out.empty()) out += ", ";
        out += ad_kind_name(kind);
    }
    return out;
}

nlohmann::json overlay_json(const AdOverlay& o) {
    return nlohmann::json{{"network", ad_network_name(o.network)},
                          {"kind", ad_kind_name(o.kind)},
                          {"format", ad_format_name(o.format)},
                          {"placement", o.placement},
                          {"duration", o.duration},
                          {"seconds_left", o.seconds_left},
                          {"closable", o.closable}};
}

}  // namespace

// The check sits in the first member's initialiser because members are built in declaration order.
// admob_ must stay declared first, or another network would be built from settings not yet
// checked. The comma operator drops the check's result and passes on settings.admob.
AdSimulation::AdSimulation(const SimulatedAdSettings& settings)
    // Checked as a whole first, so one message lists the problems of all three networks.
    : admob_((throw_if_problems(check(settings), "AdSimulation"), settings.admob)),
      vidora_(settings.vidora),
      heyzap_(settings.heyzap) {}

void AdSimulation::advance(double real_seconds) {
    admob_.advance(real_seconds);
    vidora_.advance(real_seconds);
    heyzap_.advance(real_seconds);
}

// The callers dereference overlay() without testing it and rely on the takes_input() filter here.
// The pointers refer to this object's own members.
std::vector<const SimulatedAdNetwork*> AdSimulation::by_overlay_order() const {
    std::vector<const SimulatedAdNetwork*> open;
    for (const SimulatedAdNetwork* n : {static_cast<const SimulatedAdNetwork*>(&admob_),
                                        static_cast<const SimulatedAdNetwork*>(&vidora_),
                                        static_cast<const SimulatedAdNetwork*>(&heyzap_)}) {
        if (n->takes_input()) open.push_back(n);
    }
    // Stable, so equal ticks keep the order of the list above: AdMob at 500, Vidora at 500 and
    // Heyzap at 200 come out as Heyzap, AdMob, Vidora.
    std::stable_sort(open.begin(), open.end(), [](const auto* a, const auto* b) {
        return a->overlay_opened_at() < b->overlay_opened_at();
    });
    return open;
}

std::vector<AdOverlay> AdSimulation::overlays() const {
    std::vector<AdOverlay> out;
    for (const SimulatedAdNetwork* n : by_overlay_order()) out.push_back(*n->overlay());
    return out;
}

bool AdSimulation::takes_input() const {
    return admob_.takes_input() || vidora_.takes_input() || heyzap_.takes_input();
}

// Only the top overlay is tried. If it cannot be closed yet the answer is false, even when one
// beneath it could be.
bool AdSimulation::close_overlay() {
    const auto open = by_overlay_order();
    if (open.empty()) return false;
    // The ordered list holds const pointers, so the overlay's kind is used to reach the same
    // network in mutable form.
    return network(open.back()->overlay()->kind).close_overlay();
}

bool AdSimulation::end_video(VideoResult result) {
    const auto open = by_overlay_order();
    // Searches from the top down and passes over interstitials, so a rewarded video lying under an
    // interstitial can still be ended.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const AdOverlay o = *(*it)->overlay();
        if (o.format == AdFormat::rewarded) return network(o.kind).end_video(result);
    }
    return false;
}

// Both values leave normal filling, and this call offers no way back to it.
void AdSimulation::force_ready(AdKind kind, bool ready) {
    network(kind).set_fill_mode(kind, ready ? AdFillMode::always_ready : AdFillMode::never_ready);
}

bool AdSimulation::is_ready(AdKind kind) const {
    return network(kind).is_ready(kind);
}

AdKindStats AdSimulation::stats(AdKind kind) const {
    return network(kind).stats(kind);
}

SimulatedAdNetwork& AdSimulation::network(AdKind kind) {
    switch (network_of(kind)) {
        case AdNetwork::admob:
            return admob_;
        case AdNetwork::vidora:
            return vidora_;
        case AdNetwork::heyzap:
            return heyzap_;
    }
    return admob_;
}

// Shares the mutable lookup so the mapping exists once. The cast relies on that overload only
// picking a member and changing nothing.
const SimulatedAdNetwork& AdSimulation::network(AdKind kind) const {
    return const_cast<AdSimulation*>(this)->network(kind);
}

nlohmann::json AdSimulation::ads_command() const {
    nlohmann::json banners = nlohmann::json::array();
    for (const AdBanner& b : admob_.banners()) {
        banners.push_back({{"name", b.name},
                           {"width", b.width},
                           {"height", b.height},
                           {"position", b.position},
                           {"margin", b.vertical_margin},
                           {"rect", {b.rect.x, b.rect.y, b.rect.width, b.rect.height}}});
    }
    nlohmann::json kinds = nlohmann::json::object();
    for (AdKind kind : kAllAdKinds) {
        const AdKindStats s = stats(kind);
        // fill_mode() is dereferenced unchecked because network(kind) has just picked the network
        // that owns this kind.
        kinds[std::string(ad_kind_name(kind))] = {
            {"fill", fill_mode_name(*network(kind).fill_mode(kind))},
            {"ready", is_ready(kind)},
            {"requests", s.requests},
            {"shown", s.shown},
            {"finished", s.finished},
            {"skipped", s.skipped},
            {"failed", s.failed}};
    }
    nlohmann::json open = nlohmann::json::array();
    for (const AdOverlay& o : overlays()) open.push_back(overlay_json(o));
    return nlohmann::json{{"ok", true}, {"banners", banners}, {"ads", kinds}, {"overlays", open}};
}

nlohmann::json AdSimulation::fill_command(const nlohmann::json& command) {
    if (!command.is_object()) return error_reply("fill: expected an object");
    const auto ad = command.find("ad");
    // The type test must come before get<std::string>(), which throws on a value that is not a
    // string.
    if (ad == command.end() || !ad->is_string()) {
        return error_reply("fill: \"ad\" must be a string, one of " + kind_list());
    }
    const std::optional<AdKind> kind = parse_ad_kind(ad->get<std::string>());
    if (!kind) {
        return error_reply("fill: unknown ad \"" + ad->get<std::string>() + "\"; expected one of " +
                           kind_list());
    }
    const auto ready = command.find("ready");
    if (ready == command.end() || !ready->is_boolean()) {
        return error_reply("fill: \"ready\" must be true or false");
    }
    // Reached only after both fields have passed, so a rejected command leaves the fill mode as it
    // was.
    force_ready(*kind, ready->get<bool>());
    return nlohmann::json{{"ok", true}, {"ad", ad_kind_name(*kind)}, {"ready", ready->get<bool>()}};
}

nlohmann::json AdSimulation::video_command(const nlohmann::json& command) {
    if (!command.is_object()) return error_reply("video: expected an object");
    const auto result = command.find("result");
    // A missing field, a non-string value and an unknown name all become nullopt and share one
    // error reply.
    const std::optional<VideoResult> parsed = result != command.end() && result->is_string()
                                                  ? parse_video_result(result->get<std::string>())
                                                  : std::nullopt;
    if (!parsed) {
        return error_reply("video: \"result\" must be \"finished\", \"skipped\" or \"failed\"");
    }
    if (!end_video(*parsed)) return error_reply("video: no rewarded video on screen");
    return nlohmann::json{{"ok", true}, {"result", video_result_name(*parsed)}};
}

}  // namespace qv
