#include "platform/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace qv {

void RenderScaleGovernor::reset(float scale) {
    scale_ = std::clamp(scale, kMin, kMax);
    since_decision_ = 0.0;
    sum_ms_ = 0.0;
    frames_ = 0;
}

float RenderScaleGovernor::frame(double work_ms, double seconds) {
    if (!(work_ms >= 0.0) || !(seconds >= 0.0)) return scale_;  // NaN or negative: ignored
    sum_ms_ += work_ms;
    ++frames_;
    since_decision_ += seconds;
    if (since_decision_ < kHoldSeconds) return scale_;
    const double mean = sum_ms_ / frames_;
    since_decision_ = 0.0;
    sum_ms_ = 0.0;
    frames_ = 0;
    if (mean <= 0.0) return scale_;
    // Cost taken as proportional to the pixels, the square of the scale.
    const double fit = scale_ * std::sqrt(kTargetMs / mean);
    float next = scale_;
    if (mean > kBudgetMs) {
        next = static_cast<float>(fit);
    } else if (scale_ < kMax) {
        const float up = std::min(scale_ + kStepUp, kMax);
        const double expected = mean * (up / scale_) * (up / scale_);
        if (expected <= kTargetMs) next = up;
    }
    // Whole twentieths, so small noise never moves it.
    next = std::round(next * 20.0f) / 20.0f;
    scale_ = std::clamp(next, kMin, kMax);
    return scale_;
}

}  // namespace qv
