#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace qv {

class AudioSource;
class Button;

// Gives a button its own click sound.
class clicksound : public Component {
public:
    AudioClip sound;

    clicksound();
    void start() override;
    void PlaySound();

    Button* button() const;
    AudioSource* source() const;  // the first sound source on this object
};

}  // namespace qv
