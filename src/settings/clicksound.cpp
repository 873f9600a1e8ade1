/*
 * Puts a sound source on the object and links the button's click to PlaySound, which plays the
 * clip as a one-shot.
 */
#include "settings/clicksound.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"

namespace qv {

clicksound::clicksound() {
    bind("PlaySound", &clicksound::PlaySound);
}

Button* clicksound::button() const {
    return object().get<Button>();
}
AudioSource* clicksound::source() const {
    return object().get<AudioSource>();
}

void clicksound::start() {
    object().add<AudioSource>();
    AudioSource* s = source();
    // No null check is needed here because a source has just been added.
    s->set_clip(sound);
    s->play_on_start = false;
    if (Button* b = button()) b->on_click.add(*this, [this] { PlaySound(); });
}

void clicksound::PlaySound() {
    if (AudioSource* s = source()) s->play_one_shot(sound);
}

}  // namespace qv
