#pragma once

#include "platform/scene/Component.h"

namespace qv {

class Slider;
class AudioSource;

// Ties a volume slider to a sound source and keeps the volume in the save. Placed twice; the
// name of its object says which pair it serves: "MainMenuMusic" (music) or "ButtonClickSound".
class SliderValueCheck : public Component {
public:
    static constexpr float kDefaultMusicVolume = 0.7f;
    static constexpr float kDefaultSoundVolume = 1.0f;

    Slider* musicSlider = nullptr;
    Slider* soundSlider = nullptr;

    SliderValueCheck();
    void start() override;

    void GameMusicSliderF();
    void SoundSliderF();
    void ValueChangeCheck();
    void ValueChangeCheck2();

private:
    AudioSource* source() const;
};

}  // namespace qv
