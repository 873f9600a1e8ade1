/*
 * Forwards a game object's sound requests to the shared mixer and keeps volume, pitch and loop as
 * its own state, so the next play() starts with them. The channel and serial stored by play() name
 * the running sound, and later changes are sent under that pair; the mixer ignores a pair that no
 * longer matches its table. With a null mixer, as a move leaves behind, the calls only update this
 * object.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/internal/ClipData.h"
#include "platform/audio/internal/Mixer.h"

namespace qv {
namespace {

audio_detail::VoiceId to_id(int channel, std::uint64_t serial) {
    return {channel, serial};
}

}  // namespace

static_assert(SoundSource::kMinPitch == audio_detail::PitchSampler::kMinPitch &&
              SoundSource::kMaxPitch == audio_detail::PitchSampler::kMaxPitch);

SoundSource::SoundSource(AudioDevice& device) : mixer_(device.mixer_) {}

SoundSource::~SoundSource() {
    stop();
}

SoundSource::SoundSource(SoundSource&& other) noexcept
    : mixer_(std::move(other.mixer_)),
      clip_(std::move(other.clip_)),
      voice_(std::exchange(other.voice_, Voice{})),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      play_count_(other.play_count_),
      one_shot_count_(other.one_shot_count_) {}

SoundSource& SoundSource::operator=(SoundSource&& other) noexcept {
    if (this != &other) {
        // Has to come before mixer_ is replaced: the old voice can be stopped only through the
        // mixer that started it.
        stop();
        mixer_ = std::move(other.mixer_);
        clip_ = std::move(other.clip_);
        voice_ = std::exchange(other.voice_, Voice{});
        volume_ = other.volume_;
        pitch_ = other.pitch_;
        loop_ = other.loop_;
        play_count_ = other.play_count_;
        one_shot_count_ = other.one_shot_count_;
    }
    return *this;
}

void SoundSource::set_clip(AudioClip clip) {
    stop();
    clip_ = std::move(clip);
}

void SoundSource::set_volume(float volume) {
    // NaN is tested first because it compares false with both bounds, so clamp would let it
    // through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (mixer_) mixer_->set_volume(to_id(voice_.channel, voice_.serial), volume_);
}

void SoundSource::set_loop(bool loop) {
    loop_ = loop;
    if (mixer_) mixer_->set_loop(to_id(voice_.channel, voice_.serial), loop_);
}

void SoundSource::set_pitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
    if (mixer_) mixer_->set_pitch(to_id(voice_.channel, voice_.serial), pitch_);
}

void SoundSource::play() {
    ++play_count_;
    if (!mixer_) return;
    stop();
    // An empty clip or a full channel table gives back serial 0, which no voice owns, so
    // is_playing() stays false.
    const auto id = mixer_->start(audio_detail::ClipAccess::data(clip_), volume_, loop_, pitch_,
                                  /*pitched=*/true);
    voice_ = Voice{id.channel, id.serial};
}

void SoundSource::stop() {
    if (mixer_) mixer_->stop(to_id(voice_.channel, voice_.serial));
    voice_ = Voice{};
}

void SoundSource::play_one_shot(const AudioClip& clip) {
    ++one_shot_count_;
    if (!mixer_) return;
    // The returned id is dropped, so later calls on this source cannot reach the one-shot.
    mixer_->start(audio_detail::ClipAccess::data(clip), volume_, /*loop=*/false, 1.0f,
                  /*pitched=*/false);
}

bool SoundSource::is_playing() const {
    return mixer_ && mixer_->playing(to_id(voice_.channel, voice_.serial));
}

}  // namespace qv
