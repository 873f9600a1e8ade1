#include "platform/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace qv {

float RenderScaleGovernor::allowed(float scale) {
    // Whole twentieths, so small noise never moves it.
    scale = std::round(scale * 20.0f) / 20.0f;
    if (scale < kMax) scale = std::min(scale, kMaxScaled);
    return std::clamp(scale, kMin, kMax);
}

void RenderScaleGovernor::reset(float scale) {
    scale_ = allowed(std::clamp(scale, kMin, kMax));
    rich_ = true;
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
        // The next rise tries one step up; past the largest scaled step, full size.
        ceiling_ = ceiling_ + kStepUp > kMaxScaled + 1e-4f ? kMax : ceiling_ + kStepUp;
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
    if (mean > kHighMs) {
        next = static_cast<float>(fit);
        // Already at the floor: what is left to drop is the shadow map.
        if (scale_ <= kMin) rich_ = false;
    } else if (!rich_) {
        if (mean < kRichMs) rich_ = true;
    } else if (late) {
        // The work fits but the frames do not: the drawing itself is behind. Stay below this
        // scale; a retry that failed doubles the wait for the next.
        next = allowed(std::max(kMin, scale_ - kStepDown));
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
        // From the largest scaled step the next is full size.
        float up = std::min({scale_ + kStepUp, ceiling_, kMax});
        if (up > kMaxScaled) up = ceiling_ >= kMax ? kMax : scale_;
        const double expected = mean * (up / scale_) * (up / scale_);
        if (up > scale_ && expected <= kTargetMs) {
            next = up;
            retrying_ = retry_armed_;
            retry_armed_ = false;
        }
    }
    scale_ = allowed(next);
    return scale_;
}

}  // namespace qv
