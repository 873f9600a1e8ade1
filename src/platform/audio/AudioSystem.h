#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/StartupWork.h"
#include "platform/app/System.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"

namespace qv {

class Engine;

// Owns the sound device for the game, advances it every frame, keeps the two bus levels and
// the game's synthesised clips. Without a device (headless) everything runs silent.
class AudioSystem : public System {
public:
    AudioSystem(Engine& engine, const AudioSettings& settings);
    ~AudioSystem() override;
    SystemOrder order() const override { return SystemOrder::audio; }

    // Hands the synthesised clips to the start-up work, which makes them once the first frame is
    // drawn (the launcher calls it first thing). Systems made later use those same clips;
    // without a call the first system does it.
    static void prepare_clips();

    AudioDevice& device() { return device_; }
    float bus_level(AudioBus bus) const { return levels_[static_cast<int>(bus)]; }
    void set_bus_level(AudioBus bus, float level);

    void end_frame() override;

    // The built-in sounds by name (built_in_sounds() in ClipSynth.h); throws std::out_of_range
    // for a name that is not there. They may be still to come (AudioClip::to_come): sources
    // play them at once, and are heard once made.
    const AudioClip& sound(std::string_view name) const;
    const AudioClip& click() const { return sound("click"); }
    const AudioClip& hit() const { return sound("hit_thump"); }
    const AudioClip& engine_hum() const { return sound("engine_hum"); }
    const AudioClip& music() const { return sound("music_loop"); }
    // The parking sensors' beep and their steady tone (looping).
    const AudioClip& sensor_beep() const { return sound("sensor_beep"); }
    const AudioClip& sensor_tone() const { return sound("sensor_tone"); }

    void attach(AudioSource& s) { sources_.push_back(&s); }
    void detach(AudioSource& s);

private:
    AudioLog log() const;

    Engine& engine_;
    AudioDevice device_;
    std::optional<AudioSettings> background_;  // to open once the first frame is drawn
    float levels_[2] = {1.0f, 1.0f};
    std::vector<AudioSource*> sources_;
    std::vector<AudioClip> clips_;  // built_in_sounds(), in its order
};

}  // namespace qv
