#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/audio/ClipSynth.h"

namespace qv {

namespace {

AudioSystem* g_current = nullptr;

// Made as start-up work once the first frame is drawn, the longest first (braced members are
// made in order); until then scenes hold them as clips to come, which sound once they are made.
struct Clips {
    AudioClip music, click, hit, hum, beep, tone;
};

AudioClip to_come(const char* name, std::size_t frames, AudioClip (*make)()) {
    const StartupWork::Result<AudioClip> made =
        startup_work().add<AudioClip>(make, StartupWork::When::after_first_frame);
    return AudioClip::to_come(
        name, frames, [made] { return made.ready(); }, [made] { return made.get(); });
}

const Clips& clips() {
    static const Clips made{
        to_come("music_loop", kMusicLoopFrames, &synth_music_loop),
        to_come("click", kClickFrames, &synth_click),
        to_come("hit_thump", kHitThumpFrames, &synth_hit_thump),
        to_come("engine_hum", kEngineHumFrames, &synth_engine_hum),
        to_come("sensor_beep", kSensorBeepFrames, &synth_sensor_beep),
        to_come("sensor_tone", kSensorToneFrames, &synth_sensor_tone),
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
    sensor_beep_ = c.beep;
    sensor_tone_ = c.tone;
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
