#pragma once

#include <glm/glm.hpp>

#include "platform/render/Scenery.h"

namespace qv {

// The look of each sky, for its fog and light to match; `to_sun` points at the sun (or moon).
SkyLook day_sky(glm::vec3 to_sun);
SkyLook afternoon_sky(glm::vec3 to_sun);
SkyLook morning_sky(glm::vec3 to_sun);
SkyLook night_sky(glm::vec3 to_sun);

}  // namespace qv
