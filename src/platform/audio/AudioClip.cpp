/*
 * Holds sound clips as 16-bit stereo samples, either complete from the start or announced with a
 * length and made later. An AudioClip is a handle on shared ClipData; for an announced clip,
 * made() polls without forcing the work, while wait() runs it on the calling thread and keeps the
 * result for later calls.
 */
#include "platform/audio/AudioClip.h"

#include <stdexcept>
#include <utility>

#include "platform/audio/internal/ClipData.h"
#include "platform/audio/internal/ClipDecoder.h"

namespace qv {

namespace audio_detail {

ClipData::ClipData(std::string clip_name, std::vector<std::int16_t> stereo_samples)
    : name(std::move(clip_name)), pcm(std::move(stereo_samples)) {
    // SDL_mixer must not free the buffer with the chunk. The chunk points into `pcm`, so those
    // samples must not be reallocated while it is in use.
    chunk.allocated = 0;  // the samples belong to `pcm`
    chunk.abuf = reinterpret_cast<Uint8*>(pcm.data());
    // Counted in bytes, not frames: 1000 stereo frames are 2000 samples, or 4000 bytes.
    chunk.alen = Uint32(pcm.size() * sizeof(std::int16_t));
    chunk.volume = MIX_MAX_VOLUME;  // loudness is set per channel
}

ClipData::ClipData(std::string clip_name, std::size_t frames, std::function<bool()> ready,
                   std::function<AudioClip()> make)
    : name(std::move(clip_name)),
      to_come_(true),
      frames_to_come_(frames),
      ready_(std::move(ready)),
      make_(std::move(make)) {}

std::shared_ptr<const ClipData> ClipData::made(const std::shared_ptr<const ClipData>& self) const {
    if (!to_come_) return self;
    // Gives null until ready_() says yes; once made_ is set, ready_() is not asked again.
    if (!made_ && ready_()) wait();
    return made_;
}

const ClipData& ClipData::wait() const {
    if (!to_come_) return *this;
    if (!made_) {
        // Does not consult ready_(), so a caller arriving early stays here for as long as make_()
        // takes.
        const AudioClip clip = make_();
        made_ = ClipAccess::data(clip);
        if (!made_ || made_->frames() != frames_to_come_) {
            throw std::logic_error("AudioClip '" + name + "' was made " +
                                   std::to_string(made_ ? made_->frames() : 0) +
                                   " frames long instead of the " +
                                   std::to_string(frames_to_come_) + " it was announced with");
        }
    }
    return *made_;
}

}  // namespace audio_detail

AudioClip::AudioClip(std::shared_ptr<const audio_detail::ClipData> data) : data_(std::move(data)) {}

AudioClip AudioClip::load(const std::filesystem::path& file) {
    auto samples = audio_detail::decode_sound_file(file);
    return AudioClip(
        std::make_shared<const audio_detail::ClipData>(file.string(), std::move(samples)));
}

AudioClip AudioClip::from_pcm(std::string name, std::vector<std::int16_t> stereo_samples) {
    // Left and right samples alternate, so 6 samples make 3 frames and 5 are refused; an empty
    // vector passes as a clip of no frames.
    if (stereo_samples.size() % 2 != 0) {
        throw std::invalid_argument("AudioClip::from_pcm('" + name +
                                    "'): " + std::to_string(stereo_samples.size()) +
                                    " samples are not a whole number of stereo frames");
    }
    return AudioClip(
        std::make_shared<const audio_detail::ClipData>(std::move(name), std::move(stereo_samples)));
}

AudioClip AudioClip::to_come(std::string name, std::size_t frames, std::function<bool()> ready,
                             std::function<AudioClip()> make) {
    return AudioClip(std::make_shared<const audio_detail::ClipData>(
        std::move(name), frames, std::move(ready), std::move(make)));
}

const std::string& AudioClip::name() const {
    // The function returns a reference, so a clip without data needs a string that outlives the
    // call.
    static const std::string none;
    return data_ ? data_->name : none;
}

std::size_t AudioClip::frame_count() const {
    return data_ ? data_->frames() : 0;
}

std::span<const std::int16_t> AudioClip::samples() const {
    if (!data_) return {};
    // Makes an announced clip on the spot if need be. The span points into memory held through
    // data_ and must not outlive it.
    return data_->wait().pcm;
}

}  // namespace qv
