#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace qv {

class AudioSource;

// The level's ambience, by day or by night as its file says: a quiet loop under everything else
// for as long as the level is played. Starts after the level controller, which reads the level
// number.
class LevelAmbience : public Component {
public:
    AudioSource* sound = nullptr;  // looping, on the effects bus
    AudioClip day;
    AudioClip night;

    void start() override;
};

}  // namespace qv
