#pragma once

#include <cstddef>
#include <span>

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
inline constexpr std::size_t kHitConeFrames = std::size_t(0.65 * AudioClip::kSampleRate);
inline constexpr std::size_t kHitWallFrames = std::size_t(0.6 * AudioClip::kSampleRate);
inline constexpr std::size_t kHitPillarFrames = std::size_t(1.4 * AudioClip::kSampleRate);
inline constexpr std::size_t kHitCarFrames = std::size_t(0.75 * AudioClip::kSampleRate);
inline constexpr std::size_t kKerbBumpFrames = std::size_t(0.4 * AudioClip::kSampleRate);
inline constexpr std::size_t kTyreSquealFrames = std::size_t(2 * AudioClip::kSampleRate);
inline constexpr std::size_t kAmbienceFrames = std::size_t(12 * AudioClip::kSampleRate);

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

// What the car hits, one sound per kind of thing (peaks -3 to -4.4 dBFS, so that one
// on top of the engine, the squeal and the ambience still does not clip): a hollow plastic cone
// knocked over (0.65 s); a bumper on a concrete wall (0.6 s); a blow on a car park pillar with
// the hall's echo (1.4 s); sheet metal and the parked car's alarm chirping (0.75 s); a tyre
// bumping a kerb (0.4 s).
AudioClip synth_hit_cone();
AudioClip synth_hit_wall();
AudioClip synth_hit_pillar();
AudioClip synth_hit_car();
AudioClip synth_kerb_bump();

// Tyres squealing, 2 s, loops without a seam; a tone near 1.1 kHz that wanders, peak -4.4 dBFS.
// Meant for a looping source whose volume and pitch follow how hard the car corners.
AudioClip synth_tyre_squeal();

// A level's ambience, 12 s each, looping without a seam, peak -8 dBFS: by day the town round
// the lot (traffic rumbling and passing, birds), by night a breeze in gusts and two crickets.
AudioClip synth_ambience_day();
AudioClip synth_ambience_night();

// The game's built-in sounds, one row each: the sound system makes them all at start (in this
// order, the longest first) and gives them out by name. A new sound is one more row.
struct BuiltInSound {
    const char* name;
    std::size_t frames;  // its length, known before it is made
    AudioClip (*make)();
    bool loops;  // played looping: its end runs on into its start
};
std::span<const BuiltInSound> built_in_sounds();

}  // namespace qv
