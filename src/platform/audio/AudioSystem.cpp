#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/audio/ClipSynth.h"

namespace qv {

namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(Engine& engine, const AudioSettings& settings) : engine_(engine) {
    device_.open(settings, [&engine](std::string_view line) { engine.log().write(line); });
    click_ = synth_click();
    hit_ = synth_hit_thump();
    hum_ = synth_engine_hum();
    music_ = startup_work().add<AudioClip>([] { return synth_music_loop(); });
    g_current = this;
    engine_.add_system(*this);
}

AudioSystem::~AudioSystem() {
    engine_.remove_system(*this);
    if (g_current == this) g_current = nullptr;
    device_.close();
}

AudioSystem* AudioSystem::current() {
    return g_current;
}

const AudioClip& AudioSystem::music() const {
    return music_.get();
}

void AudioSystem::set_bus_level(AudioBus bus, float level) {
    levels_[static_cast<int>(bus)] = std::clamp(level, 0.0f, 1.0f);
    for (AudioSource* s : sources_) s->refresh_volume();
}

void AudioSystem::detach(AudioSource& s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
}

void AudioSystem::end_frame() {
    device_.advance(engine_.clock().real_delta_time());
}

}  // namespace qv
