/*
 * Reaches SDL_mixer through a table of function pointers, so the rest of the audio code calls it
 * the same way whether it is linked in or loaded at run time. load() fills the table once and
 * remembers the outcome; the wrappers below then pass their arguments straight on. They don't test
 * the pointers, so load() must have returned true before any of them is called.
 */
#include "platform/audio/internal/MixerLibrary.h"

#include <SDL2/SDL.h>

#include <mutex>
#include <type_traits>

namespace qv::audio_detail::mix {

namespace {

// decltype takes each pointer's type from the SDL_mixer header without using the function itself,
// so the declarations alone create no link dependency.
struct Table {
    decltype(&Mix_OpenAudioDevice) open_audio_device = nullptr;
    decltype(&Mix_QuerySpec) query_spec = nullptr;
    decltype(&Mix_CloseAudio) close_audio = nullptr;
    decltype(&Mix_AllocateChannels) allocate_channels = nullptr;
    decltype(&Mix_HaltChannel) halt_channel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_RegisterEffect) register_effect = nullptr;
    decltype(&Mix_PlayChannelTimed) play_channel_timed = nullptr;
};

Table g_table;
std::string g_failure;  // why the library could not be loaded; empty once it is
std::once_flag g_loaded;

#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)

void load_library() {
    // Filled by position, so the order here must match the order of the members in Table.
    g_table = {&Mix_OpenAudioDevice, &Mix_QuerySpec,   &Mix_CloseAudio,
               &Mix_AllocateChannels, &Mix_HaltChannel, &Mix_Playing,
               &Mix_Volume,          &Mix_RegisterEffect, &Mix_PlayChannelTimed};
}

#else

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

void load_library() {
    // The handle is not kept and the library is not unloaded here, because the pointers in the
    // table are valid only while it stays loaded.
    void* library = SDL_LoadObject(kLibrary);
    if (!library) {
        g_failure = std::string("cannot load ") + kLibrary + ": " + SDL_GetError();
        return;
    }
    const auto find = [library](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            SDL_LoadFunction(library, name));
        // Only the first missing function is recorded; the remaining lookups still run, but one
        // failure is enough for load() to return false.
        if (!function && g_failure.empty()) {
            g_failure = std::string(kLibrary) + " has no " + name;
        }
    };
    find(g_table.open_audio_device, "Mix_OpenAudioDevice");
    find(g_table.query_spec, "Mix_QuerySpec");
    find(g_table.close_audio, "Mix_CloseAudio");
    find(g_table.allocate_channels, "Mix_AllocateChannels");
    find(g_table.halt_channel, "Mix_HaltChannel");
    find(g_table.playing, "Mix_Playing");
    find(g_table.volume, "Mix_Volume");
    find(g_table.register_effect, "Mix_RegisterEffect");
    find(g_table.play_channel_timed, "Mix_PlayChannelTimed");
}

#endif

}  // namespace

bool load(std::string* why) {
    // Opening may run on a worker thread, so call_once lets one caller load while others wait for
    // the finished table. A failed load is not tried again: later calls report the same reason.
    std::call_once(g_loaded, load_library);
    if (g_failure.empty()) return true;
    if (why) *why = g_failure;
    return false;
}

int OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                    int allowed_changes) {
    return g_table.open_audio_device(frequency, format, channels, chunksize, device,
                                     allowed_changes);
}
int QuerySpec(int* frequency, Uint16* format, int* channels) {
    return g_table.query_spec(frequency, format, channels);
}
void CloseAudio() {
    g_table.close_audio();
}
int AllocateChannels(int channels) {
    return g_table.allocate_channels(channels);
}
int HaltChannel(int channel) {
    return g_table.halt_channel(channel);
}
int Playing(int channel) {
    return g_table.playing(channel);
}
// A volume of -1 changes nothing and only returns the current value, which is how Mixer::voices()
// reads it back.
int Volume(int channel, int volume) {
    return g_table.volume(channel, volume);
}
int RegisterEffect(int channel, Mix_EffectFunc_t effect, Mix_EffectDone_t done, void* arg) {
    return g_table.register_effect(channel, effect, done, arg);
}
int PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    // The final -1 means no time limit, so the sound ends by its loop count or a halt.
    return g_table.play_channel_timed(channel, chunk, loops, -1);
}

}  // namespace qv::audio_detail::mix
