/*
 * Runs the registered benchmarks and then prints a table of ratios between them. The list of
 * ratios is filled during static initialisation by the other sources, while the reporter collects
 * times and counters by benchmark name as runs finish. main() joins the two by name once the runs
 * are over.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "Ratios.h"

namespace qv::bench {

// A function-local static is built on first use, so registrations from other sources' static
// objects work in whatever order they are initialised.
std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

namespace {

// Prints as usual and remembers the time per iteration of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Leaves out aggregates such as mean and median, and avoids a division by zero.
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                // Wall time, or the manual time where a benchmark sets its own. Repetitions share
                // a name, so the last one stands.
                seconds_[r.benchmark_name()] =
                    r.real_accumulated_time / static_cast<double>(r.iterations);
                for (const auto& [name, counter] : r.counters)
                    counters_[r.benchmark_name() + "." + name] = counter.value;
            }
        }
    }
    std::map<std::string, double> seconds_;
    std::map<std::string, double> counters_;  // "benchmark.counter"
};

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    qv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (measured / baseline, same run):\n");
    for (const auto& r : qv::bench::ratios()) {
        // The counter already holds a ratio, so it is printed undivided.
        if (!r.counter.empty()) {
            auto c = reporter.counters_.find(r.measured + "." + r.counter);
            if (c == reporter.counters_.end()) continue;
            std::printf("  %-44s %8.2fx   (in turn with %s; aim %s)\n", r.name.c_str(),
                        c->second, r.baseline.c_str(), r.aim.c_str());
            continue;
        }
        auto m = reporter.seconds_.find(r.measured);
        auto b = reporter.seconds_.find(r.baseline);
        // A benchmark filtered out by the command line has no entry, and its ratio is left out.
        // With 30 us against 20 us the line shows 1.50x.
        if (m == reporter.seconds_.end() || b == reporter.seconds_.end() || b->second <= 0)
            continue;
        std::printf("  %-44s %8.2fx   (%.3f us vs %.3f us; aim %s)\n", r.name.c_str(),
                    m->second / b->second, m->second * 1e6, b->second * 1e6, r.aim.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
