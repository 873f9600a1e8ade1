#pragma once

#include "level/LevelFile.h"

namespace qv {

class AudioSource;
class GameObject;
class Scene;

// The driving scene's sounds beyond the engine and the controller's hit sound: what a hit on
// each kind of thing sounds like, the tyres, and the level's ambience. The clips are the sound
// system's built-in ones (none when the scene is built without a sound system).

// The built-in sound a hit on an obstacle of `kind` makes.
const char* hit_sound_name(LevelObstacle::Kind kind);

// Gives a hit volume its own sound (an ImpactSound); it is tied to the level controller's hit
// sound by tie_hit_sounds.
void add_hit_sound(GameObject& hit_volume, const char* sound);

// Points every hit volume's sound of the scene at the controller's `hit_sound`. Run once the
// levels are built; running it again is harmless.
void tie_hit_sounds(Scene& scene, AudioSource& hit_sound);

// The tyres' squeal on a car: a child "TyreSqueal" with its looping source, and the
// TyreSqueal component on the car.
void add_tyre_squeal(Scene& scene, GameObject& car);

// The level's ambience ("LevelAmbience"), day or night by the level played.
void add_level_ambience(Scene& scene);

}  // namespace qv
