#pragma once

#include <cstddef>

#include "platform/audio/AudioClip.h"

namespace qv {

// Sounds the game builds at start instead of loading, so they need no asset file. Each call
// computes the same samples on every run.

// Each clip's length in frames, known before it is made.
inline constexpr std::size_t kClickFrames = std::size_t(0.035 * AudioClip::kSampleRate);
inline constexpr std::size_t kHitThumpFrames = std::size_t(0.45 * AudioClip::kSampleRate);
inline constexpr std::size_t kEngineHumFrames = std::size_t(AudioClip::kSampleRate);
inline constexpr std::size_t kMusicLoopFrames = std::size_t(16 * AudioClip::kSampleRate);
inline constexpr std::size_t kSensorBeepFrames = std::size_t(0.09 * AudioClip::kSampleRate);
inline constexpr std::size_t kSensorToneFrames = std::size_t(0.5 * AudioClip::kSampleRate);

// UI click, 35 ms, peak -7 dBFS.
AudioClip synth_click();

// Low thud for a collision, 0.45 s, peak -2 dBFS; a pitch-dropping body plus a short impact.
AudioClip synth_hit_thump();

// Engine tone, exactly 1 s, loops without a seam; fundamental 60 Hz at pitch 1, peak -6 dBFS.
// Meant for a looping SoundSource whose pitch follows the engine speed.
AudioClip synth_engine_hum();

// Parking sensor beep: 90 ms at 2 kHz with a soft start and end, peak -8 dBFS.
AudioClip synth_sensor_beep();

// The parking sensor's steady tone, exactly 0.5 s, loops without a seam: the beep's pitch held.
AudioClip synth_sensor_tone();

// Menu tune, 16 s (8 bars at 120 beats per minute, C major), loops without a seam: bass, pad,
// lead with echo, soft kick and hats. Peak -4.4 dBFS.
AudioClip synth_music_loop();

}  // namespace qv
