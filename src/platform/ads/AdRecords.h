#pragma once

#include <string>
#include <vector>

namespace qv {

// One call the game made on a simulated network, readiness questions included, in call order.
struct AdCall {
    std::string name;               // the interface's method name, e.g. "show_banner"
    std::vector<std::string> args;  // each argument as text, e.g. {"GP", "280", "80", "3", "0"}

    std::string text() const;  // "show_banner(GP, 280, 80, 3, 0)"
    bool operator==(const AdCall&) const = default;
};

// Counters of one ad kind since the network was built.
struct AdKindStats {
    int requests =
        0;          // load requests made by the game (AdMob, Heyzap); automatic loads not counted
    int shown = 0;  // overlays opened
    int finished = 0;  // overlays that ran to their end
    int skipped = 0;   // overlays closed early
    int failed = 0;    // shows that could not play: nothing ready, or the play itself failed
};

}  // namespace qv
