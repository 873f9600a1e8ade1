#pragma once

#include <cstdint>
#include <optional>

namespace qv {

// A frame as a recording saw it: the game time it moved on (ticks of GameClock) and how many
// fixed steps ran in it.
struct PacedFrame {
    std::int64_t ticks = 0;
    int steps = 0;
};

// Hands the engine its frames instead of the wall clock (a replay: the run's own frames, so
// that everything per frame and per step happens at the same ticks as in the run).
class FramePacer {
public:
    virtual ~FramePacer() = default;
    // The next frame to run; empty: the wall clock paces this frame.
    virtual std::optional<PacedFrame> next_frame() = 0;
};

}  // namespace qv
