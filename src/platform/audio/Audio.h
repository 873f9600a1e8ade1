#pragma once

// The sound backend in one include: the device, clips, the built-in sounds and sound sources.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/SoundSource.h"
