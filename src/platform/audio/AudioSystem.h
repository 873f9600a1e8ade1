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

    // Starts making the synthesised clips as start-up work, so they are ready by the time the
    // scenes ask (the launcher calls it before opening its window). Systems made later use
    // those same clips; without a call the first system starts them.
    static void prepare_clips();

    AudioDevice& device() { return device_; }
    float bus_level(AudioBus bus) const { return levels_[static_cast<int>(bus)]; }
    void set_bus_level(AudioBus bus, float level);

    void end_frame() override;

    // Clips made at start: a click, a hit thump, an engine hum and the menu music. Each call
    // waits for its clip if it is not made yet.
    const AudioClip& click() const;
    const AudioClip& hit() const;
    const AudioClip& engine_hum() const;
    const AudioClip& music() const;

    void attach(AudioSource& s) { sources_.push_back(&s); }
    void detach(AudioSource& s);

private:
    AudioLog log() const;

    Engine& engine_;
    AudioDevice device_;
    std::optional<AudioSettings> background_;  // to open once the first frame is drawn
    float levels_[2] = {1.0f, 1.0f};
    std::vector<AudioSource*> sources_;
    StartupWork::Result<AudioClip> click_, hit_, hum_, music_;  // made as start-up work
};

}  // namespace qv
