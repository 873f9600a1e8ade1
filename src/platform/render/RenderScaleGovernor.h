#pragma once

namespace qv {

// Picks the 3D pass's resolution scale for the Auto quality: it watches what each frame's work
// costs and moves the scale between kMin and kMax to keep the work inside the frame budget.
// It decides at most once per kHoldSeconds, from the mean of the frames since the last
// decision, so the picture does not visibly pump; it goes up only when the larger scale is
// expected to stay well inside the budget (the cost is taken to grow with the pixel count).
class RenderScaleGovernor {
public:
    static constexpr double kBudgetMs = 16.7;   // one frame at 60 Hz
    static constexpr double kTargetMs = 14.0;   // where a change aims, leaving some headroom
    static constexpr double kHoldSeconds = 2.0;  // least real time between two decisions
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 1.0f;
    static constexpr float kStepUp = 0.1f;  // largest rise at one decision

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
};

}  // namespace qv
