#pragma once

#include <glm/glm.hpp>

#include "driving/CityLooks.h"
#include "platform/render/Scenery.h"

namespace qv {

class Scene;

// The four skies, each hidden but the day's; the level's sky shows the one it needs.
Skies build_skies(Scene& scene, glm::vec3 to_sun);

// A city round a square lot of `lot_half` metres each side of the origin: a pavement with
// trees and street lamps, a road, blocks of buildings, and a fence along the lot's low wall
// (`wall_height` metres), in a few meshes for each side of the lot.
CityLooks build_city_around(Scene& scene, float lot_half, float wall_height,
                            const BakedLight& light);

}  // namespace qv
