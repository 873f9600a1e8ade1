#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qv::audio_detail {

// The samples behind an AudioClip. Immutable once built; `chunk` points into `pcm` so SDL_mixer
// can play the samples without a copy, and is never freed through Mix_FreeChunk.
//
// A clip still being made (AudioClip::to_come) has its name and length but no samples of its
// own: made() gives the finished clip's data once there is one, wait() waits for it. Both are
// for the game thread.
struct ClipData {
    ClipData(std::string clip_name, std::vector<std::int16_t> stereo_samples);
    ClipData(std::string clip_name, std::size_t frames, std::function<bool()> ready,
             std::function<AudioClip()> make);
    ClipData(const ClipData&) = delete;
    ClipData& operator=(const ClipData&) = delete;

    std::size_t frames() const { return to_come_ ? frames_to_come_ : pcm.size() / 2; }
    // The data holding the samples: this, or the finished clip's; null while it is being made.
    std::shared_ptr<const ClipData> made(const std::shared_ptr<const ClipData>& self) const;
    const ClipData& wait() const;

    std::string name;
    std::vector<std::int16_t> pcm;  // interleaved left/right, 44.1 kHz
    // Mix_PlayChannel takes a non-const chunk but only reads it.
    mutable Mix_Chunk chunk{};

private:
    bool to_come_ = false;
    std::size_t frames_to_come_ = 0;
    std::function<bool()> ready_;
    std::function<AudioClip()> make_;
    mutable std::shared_ptr<const ClipData> made_;  // the finished clip's, once asked for
};

// The mixer's way into a clip's samples; the public header keeps them opaque.
struct ClipAccess {
    static const std::shared_ptr<const ClipData>& data(const AudioClip& clip) { return clip.data_; }
    static AudioClip make(std::shared_ptr<const ClipData> data) {
        return AudioClip(std::move(data));
    }
};

}  // namespace qv::audio_detail
