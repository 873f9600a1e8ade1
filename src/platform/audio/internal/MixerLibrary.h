#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace qv::audio_detail::mix {

// The SDL_mixer calls the mixer makes. On the desktop the library is loaded by the first device
// opening (on the worker that opens it), not with the game: it brings two dozen codec libraries
// of its own, which would otherwise load before the first frame. Where nothing is loaded at run
// time (a browser page, a phone's app) it is linked in.
//
// load() is safe from any thread and loads once; false, with the reason, when the library or
// one of its functions is missing. The calls below are valid only after a load() that succeeded.
bool load(std::string* why);

int OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                    int allowed_changes);
int QuerySpec(int* frequency, Uint16* format, int* channels);
void CloseAudio();
int AllocateChannels(int channels);
int HaltChannel(int channel);
int Playing(int channel);
int Volume(int channel, int volume);
int RegisterEffect(int channel, Mix_EffectFunc_t effect, Mix_EffectDone_t done, void* arg);
int PlayChannel(int channel, Mix_Chunk* chunk, int loops);

}  // namespace qv::audio_detail::mix
