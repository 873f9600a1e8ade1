#include "platform/audio/internal/Mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/app/SdlSubsystems.h"
#include "platform/audio/internal/ClipData.h"
#include "platform/audio/internal/MixerLibrary.h"

namespace qv::audio_detail {
namespace {

// SDL_mixer is one global mixer; this is the Mixer that has it open, if any.
const Mixer* g_device_owner = nullptr;

int mixer_volume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * 128.0f));
}

void check(const AudioSettings& s) {
    auto bad = [](const std::string& what) {
        throw std::invalid_argument("AudioSettings." + what);
    };
    if (s.max_channels < 1 || s.max_channels > 1024) {
        bad("max_channels must be 1..1024, got " + std::to_string(s.max_channels));
    }
    if (s.channels < 1 || s.channels > s.max_channels) {
        bad("channels must be 1..max_channels (" + std::to_string(s.max_channels) + "), got " +
            std::to_string(s.channels));
    }
    const int b = s.buffer_frames;
    if (b < 256 || b > 8192 || (b & (b - 1)) != 0) {
        bad("buffer_frames must be a power of two in 256..8192, got " + std::to_string(b));
    }
}

}  // namespace

Mixer::Mixer() : max_channels_(AudioSettings{}.max_channels) {
    reset_channels(AudioSettings{}.channels);
}

Mixer::~Mixer() {
    close();
}

void Mixer::reset_channels(int count) {
    voices_.clear();
    voices_.resize(std::size_t(count));
}

// SDL audio and SDL_mixer, on whichever thread asks. SDL subsystems must not start two at a
// time: start_sdl_subsystem takes them in turn (the gamepads may be starting on the game thread).
Mixer::Opened Mixer::open_device(int buffer_frames) {
    std::string missing;
    if (!mix::load(&missing)) return {false, std::move(missing)};
    if (!start_sdl_subsystem(SDL_INIT_AUDIO)) {
        return {false, std::string("no audio driver started: ") + SDL_GetError()};
    }
    // No format changes allowed: SDL converts for us, so clips and the pitch sampler can stay
    // 16-bit stereo at 44.1 kHz whatever the hardware wants.
    if (mix::OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels,
                            buffer_frames, nullptr, 0) != 0) {
        std::string why = std::string("no audio device opened: ") + SDL_GetError();
        stop_sdl_subsystem(SDL_INIT_AUDIO);
        return {false, std::move(why)};
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    mix::QuerySpec(&rate, &format, &channels);
    if (rate != AudioClip::kSampleRate || format != AUDIO_S16SYS ||
        channels != AudioClip::kChannels) {
        mix::CloseAudio();
        stop_sdl_subsystem(SDL_INIT_AUDIO);
        return {false, "the device opened as " + std::to_string(rate) + " Hz, " +
                           std::to_string(channels) + " channels instead of 44100 Hz stereo"};
    }
    return {true, {}};
}

void Mixer::go_silent(std::string why) {
    if (g_device_owner == this) g_device_owner = nullptr;
    silent_reason_ = std::move(why);
    if (log_) log_("audio: the game runs without sound (" + silent_reason_ + ")");
}

// Settles what both ways of opening share; false when the mixer stays silent (already said).
// `keep_sounds`: sounds started on a mixer never opened go on (their state is kept, unheard).
bool Mixer::claim_device(const AudioSettings& settings, const AudioLog& log, bool keep_sounds) {
    check(settings);
    const bool keep = keep_sounds && !device_ && !opening_.valid();
    if (!keep) {
        close();
        reset_channels(settings.channels);
    } else if (channel_count() < settings.channels) {
        voices_.resize(std::size_t(settings.channels));
    }
    log_ = log;
    max_channels_ = settings.max_channels;
    if (settings.silent) {
        go_silent("silent mode requested");
        return false;
    }
    if (g_device_owner != nullptr) {
        go_silent("another AudioDevice already holds the sound device");
        return false;
    }
    g_device_owner = this;
    return true;
}

bool Mixer::open(const AudioSettings& settings, const AudioLog& log) {
    if (!claim_device(settings, log, false)) return false;
    adopt(open_device(settings.buffer_frames));
    return device_;
}

void Mixer::open_in_background(const AudioSettings& settings, const AudioLog& log) {
    if (!claim_device(settings, log, true)) return;
    silent_reason_ = "the sound device is still opening";
    const int frames = settings.buffer_frames;
    const bool worker = StartupWork::platform_mode() == StartupWork::Mode::threads;
    opening_ = startup_work().add<Opened>([frames, worker] {
        Opened opened = open_device(frames);
        // SDL keeps data per thread (its error text), which it frees for its own threads only.
        if (worker) SDL_TLSCleanup();
        return opened;
    });
}

void Mixer::adopt(const Opened& opened) {
    if (!opened.ok) {
        go_silent(opened.why);
        return;
    }
    mix::AllocateChannels(channel_count());
    device_ = true;
    silent_reason_.clear();
    if (log_) {
        const char* driver = SDL_GetCurrentAudioDriver();
        log_(std::string("audio: sound on the ") + (driver ? driver : "unknown") +
             " driver, 44100 Hz stereo, " + std::to_string(channel_count()) + " channels");
    }
    start_waiting_loops();
}

// Starts a channel's voice on the device; false (and the channel quiet) when SDL_mixer refuses
// or the clip's samples are still being made.
bool Mixer::play_on_device(int channel) {
    Voice& v = voices_[std::size_t(channel)];
    const std::shared_ptr<const ClipData> samples = v.clip->made(v.clip);
    if (!samples) return false;
    mix::Volume(channel, mixer_volume(v.volume));
    int loops = v.loop ? -1 : 0;
    if (!v.one_shot) {
        // Registered on the idle channel before it starts, so the very first buffer is already
        // resampled; the carrier loops forever and the sampler decides when the sound ends.
        v.sampler = std::make_unique<PitchSampler>(samples, v.pitch, v.loop);
        if (mix::RegisterEffect(channel, &PitchSampler::effect, nullptr, v.sampler.get()) != 0) {
            loops = -1;
        } else {
            v.sampler.reset();
            v.pitch = 1.0f;
        }
    }
    if (mix::PlayChannel(channel, &samples->chunk, loops) < 0) {
        mix::HaltChannel(channel);  // drops the effect before its sampler goes
        v.sampler.reset();
        return false;
    }
    v.heard = true;
    return true;
}

// Looping sounds not heard yet (begun while the device was opening, or before their samples were
// made) are heard from when both are there, from their start; one-off sounds of that time play
// out unheard.
void Mixer::start_waiting_loops() {
    for (int c = 0; c < channel_count(); ++c) {
        const Voice& v = voices_[std::size_t(c)];
        if (v.serial != 0 && v.loop && !v.heard) play_on_device(c);
    }
}

void Mixer::close() {
    if (opening_.valid()) {
        // An opening still under way finishes first: the device it opens must be given back.
        const Opened opened = opening_.get();
        opening_ = {};
        if (opened.ok) {
            mix::CloseAudio();
            stop_sdl_subsystem(SDL_INIT_AUDIO);
        }
    }
    if (device_) {
        // Halting removes the pitch effects before the samplers they point at are destroyed.
        mix::HaltChannel(-1);
        mix::CloseAudio();
        stop_sdl_subsystem(SDL_INIT_AUDIO);
        device_ = false;
    }
    if (g_device_owner == this) g_device_owner = nullptr;
    reset_channels(int(voices_.size()));
    silent_reason_ = "not opened";
    dropped_logged_ = false;
    log_ = {};
}

bool Mixer::owns(VoiceId id) const {
    return id.serial != 0 && id.channel >= 0 && id.channel < int(voices_.size()) &&
           voices_[std::size_t(id.channel)].serial == id.serial;
}

bool Mixer::busy(int channel) const {
    const Voice& v = voices_[std::size_t(channel)];
    if (v.serial == 0) return false;
    if (!v.heard) return v.loop || v.position_s < v.length_s;
    if (v.sampler && v.sampler->finished()) return false;
    return mix::Playing(channel) != 0;
}

void Mixer::release(int channel) {
    Voice& v = voices_[std::size_t(channel)];
    // The halt is synchronous: once it returns the audio thread no longer reads the clip or the
    // sampler, so both may go.
    if (v.heard) mix::HaltChannel(channel);
    v = Voice{};
}

int Mixer::free_channel() {
    const int count = int(voices_.size());
    for (int c = 0; c < count; ++c) {
        if (!busy(c)) {
            release(c);
            return c;
        }
    }
    if (count >= max_channels_) {
        if (!dropped_logged_ && log_) {
            log_("audio: all " + std::to_string(count) + " channels busy, new sounds are dropped");
        }
        dropped_logged_ = true;
        return -1;
    }
    const int grown = std::min(max_channels_, count * 2);
    if (device_) mix::AllocateChannels(grown);
    voices_.resize(std::size_t(grown));
    return count;
}

VoiceId Mixer::start(const std::shared_ptr<const ClipData>& clip, float volume, bool loop,
                     float pitch, bool pitched) {
    if (!clip || clip->frames() == 0) return {};
    const int channel = free_channel();
    if (channel < 0) return {};

    Voice& v = voices_[std::size_t(channel)];
    v.clip = clip;
    v.serial = next_serial_++;
    v.volume = volume;
    v.pitch = pitched ? pitch : 1.0f;
    v.loop = loop;
    v.one_shot = !pitched;
    v.length_s = double(clip->frames()) / AudioClip::kSampleRate;
    const VoiceId id{channel, v.serial};
    if (!device_ || !clip->made(clip)) return id;  // kept by time until it can be heard
    if (!play_on_device(channel)) {
        release(channel);
        return {};
    }
    return id;
}

void Mixer::stop(VoiceId id) {
    if (owns(id)) release(id.channel);
}

bool Mixer::playing(VoiceId id) const {
    return owns(id) && busy(id.channel);
}

void Mixer::set_volume(VoiceId id, float volume) {
    if (!owns(id)) return;
    Voice& v = voices_[std::size_t(id.channel)];
    v.volume = volume;
    if (v.heard) mix::Volume(id.channel, mixer_volume(volume));
}

void Mixer::set_pitch(VoiceId id, float pitch) {
    if (!owns(id)) return;
    Voice& v = voices_[std::size_t(id.channel)];
    if (v.one_shot) return;
    if (v.heard && !v.sampler) return;  // effect could not be installed: plays as recorded
    v.pitch = pitch;
    if (v.sampler) v.sampler->set_pitch(pitch);
}

void Mixer::set_loop(VoiceId id, bool loop) {
    if (!owns(id)) return;
    Voice& v = voices_[std::size_t(id.channel)];
    if (v.one_shot) return;
    if (v.heard && !v.sampler) return;  // SDL_mixer cannot change the loop count of a playing chunk
    v.loop = loop;
    if (v.sampler) v.sampler->set_loop(loop);
}

void Mixer::advance(double seconds) {
    if (opening_.ready()) {
        const Opened opened = opening_.get();
        opening_ = {};
        adopt(opened);
    } else if (device_) {
        start_waiting_loops();
    }
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    for (int c = 0; c < int(voices_.size()); ++c) {
        Voice& v = voices_[std::size_t(c)];
        if (v.serial == 0) continue;
        if (!v.heard) {
            v.position_s += seconds * double(v.pitch);
            if (v.loop) v.position_s = std::fmod(v.position_s, v.length_s);
        }
        if (!busy(c)) release(c);
    }
}

std::vector<VoiceInfo> Mixer::voices() const {
    std::vector<VoiceInfo> out;
    for (int c = 0; c < int(voices_.size()); ++c) {
        if (!busy(c)) continue;
        const Voice& v = voices_[std::size_t(c)];
        VoiceInfo info;
        info.clip = v.clip->name;
        info.channel = c;
        // Read back from SDL_mixer so a debug view shows what is really applied.
        info.volume = v.heard ? float(mix::Volume(c, -1)) / 128.0f : v.volume;
        info.pitch = v.pitch;
        info.loop = v.loop;
        info.one_shot = v.one_shot;
        info.heard = v.heard;
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace qv::audio_detail
