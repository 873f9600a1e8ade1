#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

namespace audio_detail {
struct ClipData;
struct ClipAccess;
}  // namespace audio_detail

// A sound file that could not be turned into a clip. what() names the file and the reason.
class AudioLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoded sound, shared: copies are cheap handles to the same immutable samples (reference
// counted), so a clip stays alive for as long as a source holds it or a channel is playing it.
// Samples are always 16-bit interleaved stereo at 44.1 kHz, whatever the file held, which is
// also the device's format, so playing never converts.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;  // frames per second
    static constexpr int kChannels = 2;        // interleaved left, right

    // The empty clip: plays nothing, length 0.
    AudioClip() = default;

    // Reads a WAV (PCM or float, any rate and channel count) or an Ogg Vorbis file and converts it.
    // Throws AudioLoadError naming the file when it is missing, unreadable, of another format,
    // damaged or holds no samples. Needs no open device.
    static AudioClip load(const std::filesystem::path& file);

    // Wraps samples made by the game itself. `stereo_samples` is interleaved left/right at
    // 44.1 kHz; an odd count throws std::invalid_argument. `name` shows in logs and debug views.
    static AudioClip from_pcm(std::string name, std::vector<std::int16_t> stereo_samples);

    // A clip still being made elsewhere (a start-up worker): its name and length in frames are
    // known now; `make` gives the finished clip (waiting for it), `ready` says without waiting
    // whether it is there. samples() waits for it. Sources may play it at once: until it is
    // made it is not heard but keeps its state, and a looping sound is heard from when it is.
    // A finished clip of another length throws std::logic_error where it is first waited for.
    static AudioClip to_come(std::string name, std::size_t frames, std::function<bool()> ready,
                             std::function<AudioClip()> make);

    bool empty() const { return frame_count() == 0; }
    const std::string& name() const;
    std::size_t frame_count() const;
    double length_seconds() const { return double(frame_count()) / kSampleRate; }
    // Interleaved left/right, 2 * frame_count() values. Waits for a clip still being made.
    std::span<const std::int16_t> samples() const;

    // True when both handles share the same samples.
    bool same_as(const AudioClip& other) const { return data_ == other.data_; }

private:
    friend struct audio_detail::ClipAccess;
    explicit AudioClip(std::shared_ptr<const audio_detail::ClipData> data);

    std::shared_ptr<const audio_detail::ClipData> data_;
};

}  // namespace qv
