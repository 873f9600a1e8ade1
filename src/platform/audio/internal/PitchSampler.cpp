/*
 * Resamples a clip into the buffer a mixer channel is about to play. The effect callback turns the
 * byte count into stereo frames for render, which moves a fractional cursor through the clip,
 * blends the two neighbouring frames and keeps cursor and speed for the next buffer. A looping
 * clip wraps the cursor; a one-off sets a finished flag that nothing here clears, so silence
 * follows from then on.
 */
#include "platform/audio/internal/PitchSampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/internal/ClipData.h"

namespace qv::audio_detail {

PitchSampler::PitchSampler(std::shared_ptr<const ClipData> clip, float pitch, bool loop)
    : clip_(std::move(clip)), target_pitch_(pitch), loop_(loop), pitch_(pitch) {}

void PitchSampler::render(std::int16_t* out, int frames) {
    const std::size_t count = clip_ ? clip_->frames() : 0;
    if (frames <= 0) return;
    if (count == 0 || finished()) {
        std::fill(out, out + 2 * frames, std::int16_t{0});
        return;
    }
    const std::int16_t* pcm = clip_->pcm.data();
    const bool loop = loop_.load(std::memory_order_relaxed);
    const float target = target_pitch_.load(std::memory_order_relaxed);
    // Going from speed 1 to 2 over 4 frames, the step is 0.25 and the cursor advances by 1.25,
    // 1.5, 1.75 and 2.
    const float step = (target - pitch_) / float(frames);
    const double end = double(count);

    for (int i = 0; i < frames; ++i) {
        if (finished_.load(std::memory_order_relaxed)) {
            out[2 * i] = out[2 * i + 1] = 0;
            continue;
        }
        const std::size_t i0 = std::size_t(position_);
        const float t = float(position_ - double(i0));
        std::size_t i1 = i0 + 1;
        // Past the last frame a looping clip continues at its start, a one-off fades to silence.
        float l1 = 0.0f;
        float r1 = 0.0f;
        if (i1 >= count && loop) i1 = 0;
        if (i1 < count) {
            l1 = pcm[2 * i1];
            r1 = pcm[2 * i1 + 1];
        }
        const float l0 = pcm[2 * i0];
        const float r0 = pcm[2 * i0 + 1];
        out[2 * i] = std::int16_t(std::lrint(l0 + (l1 - l0) * t));
        out[2 * i + 1] = std::int16_t(std::lrint(r0 + (r1 - r0) * t));

        pitch_ += step;
        position_ += double(pitch_);
        if (position_ >= end) {
            if (loop) {
                // Keeping the overshoot holds the loop in time: at 101.5 in a 100-frame clip,
                // reading resumes at 1.5.
                position_ = std::fmod(position_, end);
            } else {
                finished_.store(true, std::memory_order_relaxed);
            }
        }
    }
    pitch_ = target;  // no drift from summing `step`
}

void PitchSampler::effect(int /*channel*/, void* stream, int bytes, void* udata) {
    auto* sampler = static_cast<PitchSampler*>(udata);
    sampler->render(static_cast<std::int16_t*>(stream), bytes / int(2 * sizeof(std::int16_t)));
}

}  // namespace qv::audio_detail
