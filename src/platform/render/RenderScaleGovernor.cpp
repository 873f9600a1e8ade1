#include "platform/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace qv {

void RenderScaleGovernor::reset(float scale) {
    scale_ = std::clamp(scale, kMin, kMax);
    since_decision_ = 0.0;
    sum_ms_ = 0.0;
    frames_ = 0;
    late_ = 0;
    ceiling_ = kMax;
    retry_in_ = 0.0;
    retry_wait_ = kRetrySeconds;
    retrying_ = retry_armed_ = false;
}

float RenderScaleGovernor::frame(double work_ms, double seconds) {
    if (!(work_ms >= 0.0) || !(seconds >= 0.0)) return scale_;  // NaN or negative: ignored
    sum_ms_ += work_ms;
    ++frames_;
    late_ += seconds * 1000.0 > kLateMs ? 1 : 0;
    since_decision_ += seconds;
    if (retry_in_ > 0.0 && (retry_in_ -= seconds) <= 0.0) {
        ceiling_ = std::min(kMax, ceiling_ + kStepUp);  // the next rise tries one step up
        retry_in_ = 0.0;
        retry_armed_ = true;
    }
    if (since_decision_ < kHoldSeconds) return scale_;
    const double mean = sum_ms_ / frames_;
    const bool late = late_ > kLateShare * frames_;
    since_decision_ = 0.0;
    sum_ms_ = 0.0;
    frames_ = 0;
    late_ = 0;
    if (mean <= 0.0) return scale_;
    // Cost taken as proportional to the pixels, the square of the scale.
    const double fit = scale_ * std::sqrt(kTargetMs / mean);
    float next = scale_;
    if (mean > kBudgetMs) {
        next = static_cast<float>(fit);
    } else if (late) {
        // The work fits but the frames do not: the drawing itself is behind. Stay below this
        // scale; a retry that failed doubles the wait for the next.
        next = std::max(kMin, scale_ - kStepDown);
        retry_wait_ = retrying_ ? std::min(retry_wait_ * 2.0, kRetryMax) : kRetrySeconds;
        ceiling_ = next;
        retry_in_ = retry_wait_;
        retrying_ = retry_armed_ = false;
    } else if (retrying_) {
        // The retried scale held for a whole decision: nothing limits the climb any more.
        ceiling_ = kMax;
        retry_wait_ = kRetrySeconds;
        retrying_ = false;
    } else if (scale_ < ceiling_) {
        const float up = std::min({scale_ + kStepUp, ceiling_, kMax});
        const double expected = mean * (up / scale_) * (up / scale_);
        if (expected <= kTargetMs) {
            next = up;
            retrying_ = retry_armed_;
            retry_armed_ = false;
        }
    }
    // Whole twentieths, so small noise never moves it.
    next = std::round(next * 20.0f) / 20.0f;
    scale_ = std::clamp(next, kMin, kMax);
    return scale_;
}

}  // namespace qv
