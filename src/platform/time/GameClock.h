#pragma once

#include <cstdint>

namespace qv {

// Game time as a whole number of ticks. Adding 1/60 s as a float drifts (a 2.0 s wait wakes a
// tick late), so time is counted in integer ticks and turned into seconds only at the edges.
class GameClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 60000;  // 1000 ticks per 1/60 s frame

    static std::int64_t to_ticks(double seconds);
    static double to_seconds(std::int64_t ticks) {
        return static_cast<double>(ticks) / kTicksPerSecond;
    }

    // Moves time on by one frame of `real_seconds` wall time, scaled by the time scale.
    void advance(double real_seconds);
    // Moves time on by exactly `ticks` (a replayed frame), whatever the time scale.
    void advance_ticks(std::int64_t ticks, double real_seconds);

    std::int64_t now_ticks() const { return now_; }
    std::int64_t frame_ticks() const { return frame_; }
    double time() const { return to_seconds(now_); }          // game seconds since start
    double delta_time() const { return to_seconds(frame_); }  // 0 while the scale is 0
    double real_delta_time() const { return real_delta_; }    // unscaled wall seconds
    std::uint64_t frame_count() const { return frames_; }

    float time_scale() const { return scale_; }
    void set_time_scale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }

private:
    std::int64_t now_ = 0;
    std::int64_t frame_ = 0;
    double real_delta_ = 0.0;
    std::uint64_t frames_ = 0;
    float scale_ = 1.0f;
};

}  // namespace qv
