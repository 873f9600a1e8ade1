/*
 * Serves two video placements by translating a placement name into an ad kind and using that
 * kind's slot in the shared network base. Both slots load on their own once initialise() has run,
 * so there is no request call here. Showing passes through present(), which returns the outcome to
 * the caller's completion on a later advance().
 */
#include "platform/ads/SimulatedVidora.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace qv {

namespace {

// The empty test is needed because all_of() is true for an empty range. Taking unsigned char
// matters as well: isdigit() is undefined for negative char values.
bool all_digits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

SimulatedVidora::SimulatedVidora(const SimulatedVidoraSettings& settings)
    : SimulatedAdNetwork(AdNetwork::vidora),
      default_placement_(settings.default_placement),
      rewarded_placement_(settings.rewarded_placement) {
    // Past this line the two placement names are known to be non-empty and different, which
    // kind_of() relies on.
    throw_if_problems(check(settings), "SimulatedVidora");
    add_slot(AdKind::vidora, settings.video, true, settings.seed);
    add_slot(AdKind::vidora_rewarded, settings.rewarded, true, settings.seed ^ 0x9e3779b97f4a7c15);
}

void SimulatedVidora::initialise(const std::string& game_id, bool test_mode) {
    record("initialise", {game_id, test_mode ? "true" : "false"});
    const bool valid = all_digits(game_id);
    if (!valid) {
        problem("initialise: game id \"" + game_id +
                "\" is not decimal digits; no video will load");
    }
    initialised_ = true;
    test_mode_ = test_mode;
    // Both slots are started even for a bad game id; `valid` only decides whether their loads can
    // ever fill.
    slot(AdKind::vidora).initialise(now_ticks(), valid);
    slot(AdKind::vidora_rewarded).initialise(now_ticks(), valid);
}

// The match is exact, including case, and an unknown name gives an empty result that callers must
// test before using it.
std::optional<AdKind> SimulatedVidora::kind_of(const std::string& placement) const {
    if (placement == default_placement_) return AdKind::vidora;
    if (placement == rewarded_placement_) return AdKind::vidora_rewarded;
    return std::nullopt;
}

bool SimulatedVidora::ready() const {
    record("ready");
    return slot(AdKind::vidora).ready();
}

bool SimulatedVidora::ready(const std::string& placement) const {
    record("ready", {placement});
    const std::optional<AdKind> kind = kind_of(placement);
    if (!kind) {
        problem("ready \"" + placement + "\": no such placement");
        return false;
    }
    return slot(*kind).ready();
}

void SimulatedVidora::show() {
    record("show");
    // Passing the default name gives the overlay the same placement as a show that names it.
    present(AdKind::vidora, "show", default_placement_, nullptr);
}

void SimulatedVidora::show(const std::string& placement, ShowCompletion done) {
    // `done` is looked at here, before it is moved into one of the calls below.
    record("show", {placement, done ? "callback" : "no callback"});
    const std::string what = "show \"" + placement + "\"";
    const std::optional<AdKind> kind = kind_of(placement);
    if (!kind) {
        problem(what + ": no such placement; reported failed");
        // Counted against the rewarded kind: the game only names placements to earn rewards.
        present_failure(AdKind::vidora_rewarded, std::move(done));
        return;
    }
    present(*kind, what, placement, std::move(done));
}

}  // namespace qv
