#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace qv::audio_detail {

struct ClipData;

// Plays a clip at a variable speed by reading it with its own fractional cursor. SDL_mixer has
// no pitch control, so a source's channel runs an endless carrier and this sampler, installed as
// the channel's effect, overwrites each buffer with the resampled clip (linear interpolation).
// Pitch and loop are set from the game thread and read by the audio thread; everything else is
// touched by one thread at a time (before the effect is registered, or from inside it).
class PitchSampler {
public:
    static constexpr float kMinPitch = 0.25f;  // playback speed factor, 1 = as recorded
    static constexpr float kMaxPitch = 4.0f;

    PitchSampler(std::shared_ptr<const ClipData> clip, float pitch, bool loop);

    void set_pitch(float pitch) { target_pitch_.store(pitch, std::memory_order_relaxed); }
    void set_loop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }
    // True once a non-looping clip has been read to its end; the rest of the channel is silence.
    bool finished() const { return finished_.load(std::memory_order_relaxed); }

    // Overwrites `frames` interleaved stereo frames. Each call ramps the speed linearly from the
    // previous call's value to the latest set_pitch, so a pitch set every frame never clicks.
    void render(std::int16_t* out, int frames);

    // Mix_EffectFunc_t adapter; `udata` is the sampler.
    static void effect(int channel, void* stream, int bytes, void* udata);

private:
    std::shared_ptr<const ClipData> clip_;
    std::atomic<float> target_pitch_;
    std::atomic<bool> loop_;
    std::atomic<bool> finished_{false};
    double position_ = 0.0;  // frames into the clip, fractional
    float pitch_ = 1.0f;     // speed reached at the end of the previous render
};

}  // namespace qv::audio_detail
