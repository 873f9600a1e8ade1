#pragma once

#include <optional>
#include <string>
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

    // The running system, or null (sources then keep state without any device).
    static AudioSystem* current();

    // Hands the synthesised clips to the start-up work, which makes them once the first frame is
    // drawn (the launcher calls it first thing). Systems made later use those same clips;
    // without a call the first system does it.
    static void prepare_clips();

    AudioDevice& device() { return device_; }
    float bus_level(AudioBus bus) const { return levels_[static_cast<int>(bus)]; }
    void set_bus_level(AudioBus bus, float level);

    void end_frame() override;

    // Clips made at start: a click, a hit thump, an engine hum, the menu music and the parking
    // sensors' two sounds. They may be still to come (AudioClip::to_come): sources play them at
    // once, and are heard once made.
    const AudioClip& click() const { return click_; }
    const AudioClip& hit() const { return hit_; }
    const AudioClip& engine_hum() const { return hum_; }
    const AudioClip& music() const { return music_; }
    // The parking sensors' beep and their steady tone (looping).
    const AudioClip& sensor_beep() const { return sensor_beep_; }
    const AudioClip& sensor_tone() const { return sensor_tone_; }

    void attach(AudioSource& s) { sources_.push_back(&s); }
    void detach(AudioSource& s);

private:
    AudioLog log() const;

    Engine& engine_;
    AudioDevice device_;
    std::optional<AudioSettings> background_;  // to open once the first frame is drawn
    float levels_[2] = {1.0f, 1.0f};
    std::vector<AudioSource*> sources_;
    AudioClip click_, hit_, hum_, music_, sensor_beep_, sensor_tone_;
};

}  // namespace qv
