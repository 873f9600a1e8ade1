#pragma once

#include <string>
#include <vector>

namespace qv::bench {

// A figure to print after the run: the time of `measured` over the time of `baseline`.
struct Ratio {
    std::string name;
    std::string measured;  // benchmark names as Google Benchmark prints them
    std::string baseline;
    std::string aim;  // e.g. "under 4x", shown beside the figure
    // When set, the figure is this counter of `measured`, a ratio it measured itself against a
    // baseline run beside it (`baseline` then only names that baseline).
    std::string counter = {};
};

std::vector<Ratio>& ratios();

struct RegisterRatio {
    RegisterRatio(Ratio r) { ratios().push_back(std::move(r)); }
};

}  // namespace qv::bench
