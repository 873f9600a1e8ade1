#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/app/SceneEngine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/GameObject.h"

namespace qv {

namespace {
// Sources whose scene's engine has no sound system (unit tests of game code) share a device that
// never opens: it behaves as silent mode and writes nothing.
AudioDevice& fallback_device() {
    static AudioDevice device;
    return device;
}
}  // namespace

AudioSource::AudioSource() : source_(std::make_unique<SoundSource>(fallback_device())) {}

AudioSource::~AudioSource() {
    if (system_) system_->detach(*this);
}

void AudioSource::on_attach() {
    // Nothing has been set on the source yet: it is made again on the engine's device.
    system_ = system_of<AudioSystem>(object().scene());
    if (!system_) return;
    source_ = std::make_unique<SoundSource>(system_->device());
    system_->attach(*this);
}

void AudioSource::on_destroy() {
    source_->stop();
}

void AudioSource::start() {
    if (play_on_start) play();
}

void AudioSource::set_clip(AudioClip clip) {
    source_->set_clip(std::move(clip));
}
const AudioClip& AudioSource::clip() const {
    return source_->clip();
}

void AudioSource::set_volume(float volume) {
    volume_ = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
    if (sets_bus_level && system_) {
        system_->set_bus_level(bus, volume_);  // refreshes every source, this one included
    } else {
        refresh_volume();
    }
}

void AudioSource::refresh_volume() {
    const float level = system_ && !sets_bus_level ? system_->bus_level(bus) : 1.0f;
    source_->set_volume(volume_ * level);
}

void AudioSource::set_loop(bool loop) {
    source_->set_loop(loop);
}
void AudioSource::set_pitch(float pitch) {
    source_->set_pitch(pitch);
}
void AudioSource::play() {
    source_->play();
}
void AudioSource::stop() {
    source_->stop();
}
void AudioSource::play_one_shot(const AudioClip& clip) {
    source_->play_one_shot(clip);
}
bool AudioSource::is_playing() const {
    return source_->is_playing();
}
std::uint64_t AudioSource::play_count() const {
    return source_->play_count();
}
std::uint64_t AudioSource::one_shot_count() const {
    return source_->one_shot_count();
}

}  // namespace qv
