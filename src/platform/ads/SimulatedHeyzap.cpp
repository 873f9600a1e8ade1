/*
 * Maps the Heyzap calls onto a single interstitial slot of the shared network base: start()
 * initialises the slot, a fetch begins a load, and a show consumes the result through present().
 * Each call is recorded before it is acted on.
 */
#include "platform/ads/SimulatedHeyzap.h"

namespace qv {

SimulatedHeyzap::SimulatedHeyzap(const SimulatedHeyzapSettings& settings)
    : SimulatedAdNetwork(AdNetwork::heyzap) {
    throw_if_problems(check(settings), "SimulatedHeyzap");
    add_slot(AdKind::heyzap, settings.interstitial, false, settings.seed);
}

void SimulatedHeyzap::start(const std::string& publisher_id, int options) {
    record("start", {publisher_id, std::to_string(options)});
    if (publisher_id.empty()) {
        problem("start: publisher id is empty; interstitials will never load");
    }
    started_ = true;
    options_ = options;
    // An empty publisher id still starts the slot, but with loads that cannot fill, so later
    // fetches are accepted instead of being reported as too early.
    slot(AdKind::heyzap).initialise(now_ticks(), !publisher_id.empty());
}

bool SimulatedHeyzap::interstitial_available() const {
    record("interstitial_available");
    return slot(AdKind::heyzap).ready();
}

void SimulatedHeyzap::show_interstitial() {
    record("show_interstitial");
    present(AdKind::heyzap, "show_interstitial", "", nullptr);
}

void SimulatedHeyzap::fetch_interstitial() {
    record("fetch_interstitial");
    // Fetches made before start() are counted too.
    count_request(AdKind::heyzap);
    if (!slot(AdKind::heyzap).request(now_ticks(), true)) {
        problem("fetch_interstitial: called before start; ignored");
    }
}

}  // namespace qv
