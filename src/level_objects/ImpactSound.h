#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace qv {

class AudioSource;

// What a hit on this thing sounds like. It sits on a hit volume beside its LevelFailed: when
// the car enters, the level controller's hit sound is given this clip, and the controller plays
// it as it shows the hit later in the same frame. Two hits in one step play the last one's.
class ImpactSound : public Component {
public:
    AudioClip clip;
    AudioSource* hitSound = nullptr;  // the level controller's HitSOund; set with the scene

    void on_trigger_enter(GameObject& other) override;
};

}  // namespace qv
