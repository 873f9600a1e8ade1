/*
 * Starts and stops the AudioSource on its own object, looked up at each event; without one,
 * nothing happens.
 */
#include "level_objects/Sensor.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"

namespace qv {

void Sensor::on_trigger_enter(GameObject&) {
    if (auto* s = object().get<AudioSource>()) s->play();
}

void Sensor::on_trigger_exit(GameObject&) {
    if (auto* s = object().get<AudioSource>()) s->stop();
}

}  // namespace qv
