#pragma once

namespace qv {

// Picks the 3D pass's resolution scale for the Auto quality: it watches what each frame's work
// costs and moves the scale between kMin and kMax to keep the work well inside the frame budget:
// past kHighMs, before any frame is late, it lowers the scale to where the work is expected at
// kTargetMs (the cost is taken to grow with the pixel count). Below full it stays at kMaxScaled
// or less: a smaller picture costs a clear and a scaling pass of the whole window, which a scale
// nearer 1 does not earn back (see the bench's table of scale against frame cost). When even
// kMin is too slow, the picture is made lean (no shadow map, only the cars' soft shadows), and
// rich again only once the work has room to spare.
// It decides at most once per kHoldSeconds, from the frames since the last decision, so the
// picture does not visibly pump.
// Where the drawing finishes after the frame's own work (a browser draws on after the page's
// frame returns), the work looks cheap while frames come late: then the frames' real lengths
// say it, and the scale steps down; a scale whose frames came late is tried again one step at a
// time, after kRetrySeconds and then twice as long after each failed try (up to kRetryMax).
class RenderScaleGovernor {
public:
    static constexpr double kBudgetMs = 16.7;   // one frame at 60 Hz
    static constexpr double kHighMs = 12.5;     // mean work above this lowers the scale
    static constexpr double kTargetMs = 11.0;   // where a change aims, leaving some headroom
    static constexpr double kRichMs = 6.0;      // a lean picture's work under this: rich again
    static constexpr double kLateMs = 20.8;     // a frame this long missed its 60 Hz slot
    static constexpr double kLateShare = 0.25;  // of the frames since a decision: too many late
    static constexpr double kHoldSeconds = 2.0;  // least real time between two decisions
    static constexpr double kRetrySeconds = 30.0;  // first wait before a late scale is retried
    static constexpr double kRetryMax = 240.0;
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 1.0f;
    static constexpr float kMaxScaled = 0.7f;  // the largest scale below kMax
    static constexpr float kStepUp = 0.1f;    // largest rise at one decision
    static constexpr float kStepDown = 0.1f;  // the fall when frames come late

    // One frame: its work in milliseconds and its real length in seconds. Returns the scale
    // to draw the next frames at.
    float frame(double work_ms, double seconds);
    float scale() const { return scale_; }
    // False while even kMin was too slow: the scene is drawn without its shadow map.
    bool rich() const { return rich_; }
    void reset(float scale = kMax);

private:
    // A scale as the renderer may use it: kMax, or kMaxScaled and below, in whole twentieths.
    static float allowed(float scale);

    float scale_ = kMax;
    bool rich_ = true;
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
