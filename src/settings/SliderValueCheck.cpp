/*
 * Seeds missing volume entries, then copies the saved volume to the slider and sound source that
 * the object's name selects. Listening is set up separately: GameMusicSliderF and SoundSliderF
 * subscribe to the sliders, and a change then runs ValueChangeCheck or ValueChangeCheck2, which
 * set the source's volume and save it.
 */
#include "settings/SliderValueCheck.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"
#include "state/SaveKeys.h"

namespace qv {

SliderValueCheck::SliderValueCheck() {
    bind("GameMusicSliderF", &SliderValueCheck::GameMusicSliderF);
    bind("SoundSliderF", &SliderValueCheck::SoundSliderF);
    bind("ValueChangeCheck", &SliderValueCheck::ValueChangeCheck);
    bind("ValueChangeCheck2", &SliderValueCheck::ValueChangeCheck2);
}

AudioSource* SliderValueCheck::source() const {
    return object().get<AudioSource>();
}

void SliderValueCheck::start() {
    // Both defaults are written whatever the object's name, and before the reads below; an
    // existing entry, even 0, is kept.
    if (!store().has(keys::MusicVolume)) store().set_float(keys::MusicVolume, kDefaultMusicVolume);
    if (!store().has(keys::SoundVolume)) store().set_float(keys::SoundVolume, kDefaultSoundVolume);
    AudioSource* s = source();
    if (object().name() == "MainMenuMusic" && musicSlider) {
        musicSlider->set_value(store().get_float(keys::MusicVolume));
        // Taken from the slider, so the source matches what the slider holds after set_value.
        if (s) s->set_volume(musicSlider->value());
    }
    if (object().name() == "ButtonClickSound" && soundSlider) {
        soundSlider->set_value(store().get_float(keys::SoundVolume));
        if (s) s->set_volume(soundSlider->value());
    }
}

void SliderValueCheck::GameMusicSliderF() {
    if (musicSlider) musicSlider->on_value_changed.add(*this, [this](float) { ValueChangeCheck(); });
}

void SliderValueCheck::SoundSliderF() {
    if (soundSlider)
        soundSlider->on_value_changed.add(*this, [this](float) { ValueChangeCheck2(); });
}

void SliderValueCheck::ValueChangeCheck() {
    // Without a slider there is no value to take, so source and save stay unchanged.
    if (!musicSlider) return;
    if (AudioSource* s = source()) s->set_volume(musicSlider->value());
    store().set_float_soon(keys::MusicVolume, musicSlider->value());
}

void SliderValueCheck::ValueChangeCheck2() {
    if (!soundSlider) return;
    if (AudioSource* s = source()) s->set_volume(soundSlider->value());
    store().set_float_soon(keys::SoundVolume, soundSlider->value());
}

}  // namespace qv
