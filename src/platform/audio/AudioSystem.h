#pragma once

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

    AudioDevice& device() { return device_; }
    float bus_level(AudioBus bus) const { return levels_[static_cast<int>(bus)]; }
    void set_bus_level(AudioBus bus, float level);

    void end_frame() override;

    // Clips made at start: a click, a hit thump, an engine hum and the menu music.
    const AudioClip& click() const { return click_; }
    const AudioClip& hit() const { return hit_; }
    const AudioClip& engine_hum() const { return hum_; }
    // The music loop takes the longest to make: it is made on a worker thread while the window
    // opens, and the first call waits for it if need be.
    const AudioClip& music() const;

    void attach(AudioSource& s) { sources_.push_back(&s); }
    void detach(AudioSource& s);

private:
    Engine& engine_;
    AudioDevice device_;
    float levels_[2] = {1.0f, 1.0f};
    std::vector<AudioSource*> sources_;
    AudioClip click_, hit_, hum_;
    StartupWork::Result<AudioClip> music_;  // synthesised during start-up
};

}  // namespace qv
