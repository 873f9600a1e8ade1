#include "level_objects/ImpactSound.h"

#include "level_objects/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"

namespace qv {

void ImpactSound::on_trigger_enter(GameObject& other) {
    if (other.tag != tags::Player || !hitSound || clip.empty()) return;
    // A new clip stops the source; the same one is left ringing until the controller restarts it.
    if (!hitSound->clip().same_as(clip)) hitSound->set_clip(clip);
}

}  // namespace qv
