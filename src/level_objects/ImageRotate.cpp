/*
 * Advances a stored set of angles by game time and writes all three to the transform each frame,
 * overwriting turns made elsewhere.
 */
#include "level_objects/ImageRotate.h"

#include "platform/scene/Transform.h"
#include "platform/time/GameClock.h"

namespace qv {

void ImageRotate::update() {
    rotationEuler.z += kDegreesPerSecond * static_cast<float>(clock().delta_time());
    transform().set_euler_angles(rotationEuler);
}

}  // namespace qv
