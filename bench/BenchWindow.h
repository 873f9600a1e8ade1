#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/render/Window.h"

namespace qv::bench {

// The window benchmarks need a display (xvfb-run gives one); without one, as under ctest, each
// says so and is skipped. True when it skipped.
inline bool skip_without_display(benchmark::State& state) {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) return false;
    state.SkipWithError("needs a display: run under xvfb-run");
    return true;
}

// The window every drawing benchmark measures in: 1280x720, no vsync, so the work is measured
// and not the display's refresh.
inline WindowSettings bench_window() {
    WindowSettings w;
    w.width = 1280;
    w.height = 720;
    w.vsync = false;
    return w;
}

}  // namespace qv::bench
