#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace qv {

class AudioDevice;

namespace audio_detail {
class Mixer;
}

// A thing in the game that makes sound: one clip of its own (play/stop, loop, volume, pitch) plus
// any number of fire-and-forget one-shots. Works the same in silent mode; may outlive its device
// (it then plays nothing). Destroying a source stops its own sound; its one-shots play out.
class SoundSource {
public:
    static constexpr float kMinPitch = 0.25f;  // speed factor range of set_pitch
    static constexpr float kMaxPitch = 4.0f;

    explicit SoundSource(AudioDevice& device);
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;
    SoundSource(SoundSource&& other) noexcept;
    SoundSource& operator=(SoundSource&& other) noexcept;

    // Stops the source's own sound; the next play() uses the new clip.
    void set_clip(AudioClip clip);
    const AudioClip& clip() const { return clip_; }

    // 0..1 linear gain, clamped (NaN counts as 0). Applies at once to the source's own sound;
    // one-shots keep the volume they started with.
    void set_volume(float volume);
    float volume() const { return volume_; }

    // Applies to the sound playing now as well: clearing it lets the current pass finish.
    void set_loop(bool loop);
    bool loop() const { return loop_; }

    // Playback speed of the source's own sound, for the engine hum: 1 = as recorded, 2 = an
    // octave up and twice as fast. Clamped to kMinPitch..kMaxPitch (NaN counts as 1). Meant to be
    // set every frame: changes glide over one device buffer instead of jumping.
    void set_pitch(float pitch);
    float pitch() const { return pitch_; }

    // Plays the clip from its start, restarting it if it is playing.
    void play();
    void stop();
    // Plays `clip` once on a free channel at the current volume, at pitch 1, leaving the source's
    // own sound alone.
    void play_one_shot(const AudioClip& clip);

    // The source's own sound, not its one-shots.
    bool is_playing() const;

    // Calls so far, counted whether or not anything could be heard (silent mode, empty clip,
    // all channels busy): the console and tests check that the game asked for a sound.
    std::uint64_t play_count() const { return play_count_; }
    std::uint64_t one_shot_count() const { return one_shot_count_; }

private:
    struct Voice {
        int channel = -1;
        std::uint64_t serial = 0;
    };

    std::shared_ptr<audio_detail::Mixer> mixer_;
    AudioClip clip_;
    Voice voice_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    std::uint64_t play_count_ = 0;
    std::uint64_t one_shot_count_ = 0;
};

}  // namespace qv
