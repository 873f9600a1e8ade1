#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSettings.h"

namespace qv {

namespace audio_detail {
class Mixer;
}

// Where the device writes its few lines (open result, sounds dropped). Called on the game thread;
// open() keeps a copy until close(), so whatever it writes to must live that long.
using AudioLog = std::function<void(std::string_view line)>;

// One sound the device is playing, for debug views and the console.
struct VoiceInfo {
    std::string clip;     // the clip's name
    int channel = 0;      // mixing channel, 0..channel_count()-1
    float volume = 0.0f;  // 0..1 as the mixer has it (1/128 steps on a real device)
    float pitch = 1.0f;   // speed factor; one-shots always 1
    bool loop = false;
    bool one_shot = false;  // started by SoundSource::play_one_shot
    bool heard = false;     // on the device (not while silent, nor begun while it was opening)
};

// The sound device: owns SDL audio and SDL_mixer for the whole game. Until open() and after
// close() it behaves exactly like silent mode (without writing a line). Only one device can hold
// SDL_mixer at a time; a second open() while another device holds it runs silent and says so.
//
// Silent mode keeps every sound's state without a device: a one-off sound counts as playing
// until advance() has added up its length (divided by the pitch for a source's own sound); a
// looping one plays until stopped. On a real device advance() only tidies finished channels,
// and SDL_mixer's own clock decides when a sound ends.
//
// Opening a device takes tens of milliseconds (drivers load and probe), which a game may rather
// spend drawing: open_in_background() returns at once and the device is silent, as above, until
// an advance() finds it open. From then on the looping sounds still playing are heard, from
// their start, and later sounds play on the device; one-off sounds started before are not heard
// but keep their state until their time is up.
class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output at 44.1 kHz 16-bit stereo with settings.channels mixing channels.
    // Returns true when sound is audible. When settings.silent is set or no device opens it runs
    // silent and writes exactly one line "audio: the game runs without sound (<why>)". Throws
    // std::invalid_argument naming the field when a setting is out of range. Stops what an
    // earlier open() was playing.
    bool open(const AudioSettings& settings, const AudioLog& log = {});
    // The same on a start-up worker (a frame's slice where there are no threads). Sounds started
    // while the device was never opened go on; the line about the result is written by the
    // advance() that finds it. Must not overlap the start of
    // another SDL subsystem (window, input), which SDL does not allow from two threads at once.
    void open_in_background(const AudioSettings& settings, const AudioLog& log = {});
    // Stops everything and gives the device back, waiting for an opening under way. Also done by
    // the destructor, which must run before SDL_Quit.
    void close();

    bool silent() const;
    // Why the device is silent ("silent mode requested", the SDL error, "not opened", "the sound
    // device is still opening"); empty while sound is audible.
    const std::string& silent_reason() const;

    // Called once per frame with the frame's real (unscaled) seconds: sounds keep playing while
    // the game is paused. Negative or non-finite values count as 0.
    void advance(double seconds);

    // Mixing channels available now (grows up to settings.max_channels when all are busy).
    int channel_count() const;
    std::vector<VoiceInfo> voices() const;

private:
    friend class SoundSource;
    std::shared_ptr<audio_detail::Mixer> mixer_;
};

}  // namespace qv
