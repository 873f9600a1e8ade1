/*
 * Connects the engine's frame loop to the sound device and hands out the built-in sounds. The
 * clips are queued once per process and may still be in the making when scenes take them. Sources
 * join on attach, so a changed bus level reaches them all, and end_frame() moves the device on.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"

namespace qv {

namespace {

// Made as start-up work once the first frame is drawn, in the table's order; until then scenes
// hold them as clips to come, which sound once they are made.
AudioClip to_come(const BuiltInSound& b) {
    const StartupWork::Result<AudioClip> made =
        startup_work().add<AudioClip>(b.make, StartupWork::When::after_first_frame);
    return AudioClip::to_come(
        b.name, b.frames, [made] { return made.ready(); }, [made] { return made.get(); });
}

const std::vector<AudioClip>& clips() {
    // Built on the first call, in the order of built_in_sounds(); sound() relies on that order to
    // pair name and clip by index.
    static const std::vector<AudioClip> made = [] {
        std::vector<AudioClip> all;
        for (const BuiltInSound& b : built_in_sounds()) all.push_back(to_come(b));
        return all;
    }();
    return made;
}

}  // namespace

void AudioSystem::prepare_clips() {
    clips();
}

AudioSystem::AudioSystem(Engine& engine, const AudioSettings& settings) : engine_(engine) {
    if (settings.in_background && !settings.silent) {
        background_ = settings;  // opened after the first frame, in end_frame()
    } else {
        device_.open(settings, log());
    }
    clips_ = clips();
    engine_.add_system(*this);
}

AudioSystem::~AudioSystem() {
    // A source that outlives the system would otherwise call detach() on it from its own
    // destructor.
    for (AudioSource* s : sources_) s->system_ = nullptr;
    engine_.remove_system(*this);
    device_.close();
}

const AudioClip& AudioSystem::sound(std::string_view name) const {
    for (std::size_t k = 0; k < clips_.size(); ++k) {
        if (built_in_sounds()[k].name == name) return clips_[k];
    }
    throw std::out_of_range("no built-in sound \"" + std::string(name) + "\"");
}

void AudioSystem::set_bus_level(AudioBus bus, float level) {
    // Stored before the refresh, which reads it back: at level 0.4, a source of volume 0.5 that
    // doesn't set the level is heard at 0.2.
    levels_[static_cast<int>(bus)] = std::clamp(level, 0.0f, 1.0f);
    for (AudioSource* s : sources_) s->refresh_volume();
}

void AudioSystem::detach(AudioSource& s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
}

AudioLog AudioSystem::log() const {
    return [&engine = engine_](std::string_view line) { engine.log().write(line); };
}

void AudioSystem::end_frame() {
    if (background_) {
        device_.open_in_background(*background_, log());
        // Cleared so that later frames don't open the device again.
        background_.reset();
    }
    device_.advance(engine_.clock().real_delta_time());
}

}  // namespace qv
