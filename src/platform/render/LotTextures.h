#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Bitmap.h"

// Procedural textures of the lot and the car park: concrete slabs, painted pillars and the signs'
// faces. Like Textures.h: made at load, seamless where they repeat, the same seed always gives
// the same pixels, sides kept within 4..4096 pixels.

namespace qv {

// Cast concrete in square slabs with saw-cut joints between them, trowel mottling and stains.
struct ConcreteLook {
    glm::vec3 tone{0.68f, 0.67f, 0.64f};  // the slabs' mean colour
    int slabs = 2;                        // slabs per side (1..16)
    float joint = 0.012f;                 // joint width, a fraction of the texture's width
    float stains = 0.5f;                  // 0..1 how much water and oil marks darken it
};
Bitmap make_concrete(int size, std::uint32_t seed, const ConcreteLook& look = {});

// A pillar's face, `width` x `height` pixels for one face from top (v 0) to foot (v 1): concrete
// with bands of diagonal hazard stripes. Each band runs from .x to .y in v (0..1).
Bitmap make_striped_pillar(int width, int height, std::uint32_t seed,
                           const std::vector<glm::vec2>& bands);

// The car park's sign faces side by side in one strip, square cells of `cell` pixels (16..512),
// in the order of SignFace: white symbols on a blue plate with a white rim.
enum class SignFace { level0, level1, level2, parking, arrow_up, count };
Bitmap make_sign_faces(int cell);

}  // namespace qv
