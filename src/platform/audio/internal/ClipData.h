#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qv::audio_detail {

// The samples behind an AudioClip. Immutable once built; `chunk` points into `pcm` so SDL_mixer
// can play the samples without a copy, and is never freed through Mix_FreeChunk.
struct ClipData {
    ClipData(std::string clip_name, std::vector<std::int16_t> stereo_samples);
    ClipData(const ClipData&) = delete;
    ClipData& operator=(const ClipData&) = delete;

    std::size_t frames() const { return pcm.size() / 2; }

    std::string name;
    std::vector<std::int16_t> pcm;  // interleaved left/right, 44.1 kHz
    // Mix_PlayChannel takes a non-const chunk but only reads it.
    mutable Mix_Chunk chunk{};
};

// The mixer's way into a clip's samples; the public header keeps them opaque.
struct ClipAccess {
    static const std::shared_ptr<const ClipData>& data(const AudioClip& clip) { return clip.data_; }
    static AudioClip make(std::shared_ptr<const ClipData> data) {
        return AudioClip(std::move(data));
    }
};

}  // namespace qv::audio_detail
