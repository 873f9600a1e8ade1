/*
 * Forwards each call to one mixer, the device's only state, held by shared pointer so that it can
 * outlive the device.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/internal/Mixer.h"

namespace qv {

// Made before any open() and never replaced, so the methods below use it without a null check.
AudioDevice::AudioDevice() : mixer_(std::make_shared<audio_detail::Mixer>()) {}

// Sources may still hold the mixer: close it so they carry on silently instead of playing.
AudioDevice::~AudioDevice() {
    mixer_->close();
}

bool AudioDevice::open(const AudioSettings& settings, const AudioLog& log) {
    return mixer_->open(settings, log);
}

void AudioDevice::open_in_background(const AudioSettings& settings, const AudioLog& log) {
    mixer_->open_in_background(settings, log);
}

void AudioDevice::close() {
    // Closes the mixer but keeps the object, so queries and later calls still have one to reach.
    mixer_->close();
}

bool AudioDevice::silent() const {
    return mixer_->silent();
}

const std::string& AudioDevice::silent_reason() const {
    return mixer_->silent_reason();
}

void AudioDevice::advance(double seconds) {
    mixer_->advance(seconds);
}

int AudioDevice::channel_count() const {
    return mixer_->channel_count();
}

std::vector<VoiceInfo> AudioDevice::voices() const {
    return mixer_->voices();
}

}  // namespace qv
