/*
 * Enables the light on any entry, without a tag test; an unset light is skipped silently.
 */
#include "level_objects/ParkLight.h"

#include "platform/render/Light.h"

namespace qv {

void ParkLight::on_trigger_enter(GameObject&) {
    if (ParkingLight) ParkingLight->set_enabled(true);
}

}  // namespace qv
