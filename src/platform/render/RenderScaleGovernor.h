#pragma once

namespace qv {

// Picks the 3D pass's resolution scale for the Auto quality: it watches what each frame's work
// costs and moves the scale between kMin and kMax to keep the work inside the frame budget.
// It decides at most once per kHoldSeconds, from the frames since the last decision, so the
// picture does not visibly pump; it goes up only when the larger scale is expected to stay well
// inside the budget (the cost is taken to grow with the pixel count).
// Where the drawing finishes after the frame's own work (a browser draws on after the page's
// frame returns), the work looks cheap while frames come late: then the frames' real lengths
// say it, and the scale steps down; a scale whose frames came late is tried again one step at a
// time, after kRetrySeconds and then twice as long after each failed try (up to kRetryMax).
class RenderScaleGovernor {
public:
    static constexpr double kBudgetMs = 16.7;   // one frame at 60 Hz
    static constexpr double kTargetMs = 14.0;   // where a change aims, leaving some headroom
    static constexpr double kLateMs = 20.8;     // a frame this long missed its 60 Hz slot
    static constexpr double kLateShare = 0.25;  // of the frames since a decision: too many late
    static constexpr double kHoldSeconds = 2.0;  // least real time between two decisions
    static constexpr double kRetrySeconds = 30.0;  // first wait before a late scale is retried
    static constexpr double kRetryMax = 240.0;
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 1.0f;
    static constexpr float kStepUp = 0.1f;    // largest rise at one decision
    static constexpr float kStepDown = 0.1f;  // the fall when frames come late

    // One frame: its work in milliseconds and its real length in seconds. Returns the scale
    // to draw the next frames at.
    float frame(double work_ms, double seconds);
    float scale() const { return scale_; }
    void reset(float scale = kMax);

private:
    float scale_ = kMax;
    double since_decision_ = 0.0;  // seconds
    double sum_ms_ = 0.0;
    int frames_ = 0;
    int late_ = 0;                 // frames since the last decision longer than kLateMs
    float ceiling_ = kMax;         // no higher than this until retry_in_ runs out
    double retry_in_ = 0.0;        // seconds until the ceiling rises a step; 0: not waiting
    double retry_wait_ = kRetrySeconds;
    bool retry_armed_ = false;  // the ceiling has risen: the next rise is a retry
    bool retrying_ = false;     // the scale now is a retry, not yet known to hold
};

}  // namespace qv
