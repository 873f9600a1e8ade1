#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/audio/ClipSynth.h"

namespace qv {

namespace {

AudioSystem* g_current = nullptr;

// The longest to make first: the music loop takes most of the time (braced members are made in
// order). The main menu plays the music and clicks; the hit and the engine come later.
struct Clips {
    StartupWork::Result<AudioClip> music, click, hit, hum;
};

const Clips& clips() {
    static const Clips made{
        startup_work().add<AudioClip>([] { return synth_music_loop(); }),
        startup_work().add<AudioClip>([] { return synth_click(); }),
        startup_work().add<AudioClip>([] { return synth_hit_thump(); },
                                      StartupWork::When::after_first_frame),
        startup_work().add<AudioClip>([] { return synth_engine_hum(); },
                                      StartupWork::When::after_first_frame),
    };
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
    const Clips& c = clips();
    click_ = c.click;
    hit_ = c.hit;
    hum_ = c.hum;
    music_ = c.music;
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

const AudioClip& AudioSystem::click() const {
    return click_.get();
}
const AudioClip& AudioSystem::hit() const {
    return hit_.get();
}
const AudioClip& AudioSystem::engine_hum() const {
    return hum_.get();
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

AudioLog AudioSystem::log() const {
    return [&engine = engine_](std::string_view line) { engine.log().write(line); };
}

void AudioSystem::end_frame() {
    if (background_) {
        device_.open_in_background(*background_, log());
        background_.reset();
    }
    device_.advance(engine_.clock().real_delta_time());
}

}  // namespace qv
