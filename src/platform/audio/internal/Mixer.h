#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/StartupWork.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/internal/PitchSampler.h"

namespace qv::audio_detail {

struct ClipData;

// A started sound: its channel and the serial the channel had when it started, so a handle to a
// sound that ended is never mistaken for a later sound on the same channel.
struct VoiceId {
    int channel = -1;
    std::uint64_t serial = 0;
};

// The channel table behind AudioDevice, shared with every SoundSource so a source outliving the
// device stays harmless. Game thread only; SDL_mixer's audio thread sees only chunks and the
// pitch samplers, which the table keeps alive until their channel is halted.
class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool open(const AudioSettings& settings, const AudioLog& log);
    void open_in_background(const AudioSettings& settings, const AudioLog& log);
    void close();

    bool silent() const { return !device_; }
    bool opening() const { return opening_.valid(); }
    const std::string& silent_reason() const { return silent_reason_; }
    int channel_count() const { return int(voices_.size()); }

    // `pitched` voices play through a PitchSampler (a source's own sound); others play as
    // recorded (one-shots). Returns an empty id when the clip is empty or all channels are busy.
    VoiceId start(const std::shared_ptr<const ClipData>& clip, float volume, bool loop, float pitch,
                  bool pitched);
    void stop(VoiceId id);
    bool playing(VoiceId id) const;
    void set_volume(VoiceId id, float volume);
    void set_pitch(VoiceId id, float pitch);
    void set_loop(VoiceId id, bool loop);

    void advance(double seconds);
    std::vector<VoiceInfo> voices() const;

private:
    struct Voice {
        std::shared_ptr<const ClipData> clip;  // keeps the samples alive while the channel reads
        std::unique_ptr<PitchSampler> sampler;
        std::uint64_t serial = 0;  // 0: channel free
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool one_shot = false;
        bool heard = false;  // playing on the device; otherwise kept by time alone
        // Unheard: seconds into the clip at pitch 1 (position of the current pass) and the
        // clip's length; a one-off ends when the position reaches the length.
        double position_s = 0.0;
        double length_s = 0.0;
    };

    // What the device's opening found, on whichever thread it ran.
    struct Opened {
        bool ok = false;
        std::string why;  // when not ok
    };
    static Opened open_device(int buffer_frames);
    bool claim_device(const AudioSettings& settings, const AudioLog& log, bool keep_sounds);
    void go_silent(std::string why);
    void use_device(int channels);
    void adopt(const Opened& opened);
    bool play_on_device(int channel);
    void start_waiting_loops();

    bool owns(VoiceId id) const;
    bool busy(int channel) const;
    void release(int channel);
    int free_channel();
    void reset_channels(int count);

    std::vector<Voice> voices_;
    std::uint64_t next_serial_ = 1;
    int max_channels_ = 0;
    bool device_ = false;
    bool dropped_logged_ = false;
    std::string silent_reason_ = "not opened";
    StartupWork::Result<Opened> opening_;  // until advance() takes the opened device
    AudioLog log_;
};

}  // namespace qv::audio_detail
