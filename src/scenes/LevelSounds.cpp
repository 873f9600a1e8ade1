/*
 * Attaches sound components to the objects of a driving scene: impact sounds on hit volumes, a
 * squeal under a car and the ambience. The clips come from the scene's audio system through
 * built_in. add_hit_sound sets only the clip; tie_hit_sounds later gives the source to the impacts
 * that exist by then, so volumes added afterwards need another run.
 */
#include "scenes/LevelSounds.h"

#include "driving/LevelAmbience.h"
#include "level_objects/ImpactSound.h"
#include "platform/app/SceneEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/car/TyreSqueal.h"
#include "platform/scene/Scene.h"

namespace qv {

namespace {

// Under the effects: the ambience is a bed, heard when nothing else is.
constexpr float kAmbienceVolume = 0.3f;

// Looks the system up on each call; without one the caller gets an empty clip and building goes
// on.
AudioClip built_in(const Scene& scene, const char* name) {
    AudioSystem* audio = system_of<AudioSystem>(scene);
    return audio ? audio->sound(name) : AudioClip{};
}

}  // namespace

const char* hit_sound_name(LevelObstacle::Kind kind) {
    switch (kind) {
        case LevelObstacle::Kind::Cone: return "hit_cone";
        case LevelObstacle::Kind::Wall: return "hit_wall";
        case LevelObstacle::Kind::Pillar: return "hit_pillar";
        case LevelObstacle::Kind::ParkedCar: return "hit_car";
        case LevelObstacle::Kind::Kerb: return "kerb_bump";
    }
    // Reached only by a value outside the listed kinds.
    return "hit_thump";
}

void add_hit_sound(GameObject& hit_volume, const char* sound) {
    hit_volume.add<ImpactSound>().clip = built_in(hit_volume.scene(), sound);
}

void tie_hit_sounds(Scene& scene, AudioSource& hit_sound) {
    for (Component* c : scene.components()) {
        if (auto* impact = dynamic_cast<ImpactSound*>(c)) impact->hitSound = &hit_sound;
    }
}

void add_tyre_squeal(Scene& scene, GameObject& car) {
    // A child of the car, so it moves with it. Nothing here starts it playing.
    AudioSource& source = scene.create("TyreSqueal", &car).add<AudioSource>();
    source.set_clip(built_in(scene, "tyre_squeal"));
    source.set_loop(true);
    car.add<TyreSqueal>().sound = &source;
}

void add_level_ambience(Scene& scene) {
    GameObject& o = scene.create("LevelAmbience");
    AudioSource& source = o.add<AudioSource>();
    source.set_volume(kAmbienceVolume);
    LevelAmbience& ambience = o.add<LevelAmbience>();
    ambience.start_order = -50;  // after the level controller
    ambience.sound = &source;
    ambience.day = built_in(scene, "ambience_day");
    ambience.night = built_in(scene, "ambience_night");
}

}  // namespace qv
