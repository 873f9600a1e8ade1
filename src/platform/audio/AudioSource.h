#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace qv {

class AudioSystem;
class SoundSource;

// Which volume level a sound follows: effects (clicks, hits, engine) or music.
enum class AudioBus { Effects, Music };

// A sound source on a scene object: one clip (play, stop, loop, volume, pitch) plus one-shots.
// Its heard volume is its own volume times its bus level; the source marked `sets_bus_level`
// (the settings screen's music player and click player) sets that level with its own volume.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioBus bus = AudioBus::Effects;
    bool sets_bus_level = false;
    bool play_on_start = false;

    void set_clip(AudioClip clip);
    const AudioClip& clip() const;
    void set_volume(float volume);  // 0..1
    float volume() const { return volume_; }
    void set_loop(bool loop);
    void set_pitch(float pitch);  // playback speed factor, for the engine hum

    void play();
    void stop();
    void play_one_shot(const AudioClip& clip);
    bool is_playing() const;
    std::uint64_t play_count() const;
    std::uint64_t one_shot_count() const;

    void on_attach() override;
    void start() override;
    void on_destroy() override;

    // Re-applies the heard volume after a bus level changed.
    void refresh_volume();

private:
    friend class AudioSystem;  // forgets its sources when it goes first

    std::unique_ptr<SoundSource> source_;
    AudioSystem* system_ = nullptr;  // the sound system of the engine it joined, if any
    float volume_ = 1.0f;
};

}  // namespace qv
