#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/render/Bitmap.h"

// Procedural textures made at load time. All tile seamlessly, and the same seed always gives the
// same pixels. Sizes are kept within 4..4096 pixels per side.

namespace qv {

Bitmap make_solid(glm::vec4 colour, int size = 4);

// `cells` x `cells` squares alternating between a (top-left) and b.
Bitmap make_checker(int size, int cells, glm::vec4 a, glm::vec4 b);

// Grey stone tiles, `tiles` per side (1..64), with darker mortar between them.
Bitmap make_stone(int size, std::uint32_t seed, int tiles = 4);

// Wooden planks running along the texture's width, `planks` rows (1..64), with staggered joints.
Bitmap make_wood_planks(int size, std::uint32_t seed, int planks = 6);

// Parking-lot paint on asphalt. Lines run top to bottom at the left edge of every bay, so bays
// continue when the texture repeats across; an end line closes the bays along the bottom edge.
struct AsphaltLines {
    glm::vec4 colour{0.93f, 0.93f, 0.88f, 1.0f};  // white; yellow is about (0.95, 0.78, 0.15)
    int bays = 1;          // bays across the texture (0..16); 0: plain asphalt
    bool end_line = true;  // line along the bottom edge
    float width = 0.05f;   // line width as a fraction of the texture's width (0.005..0.5)
    float wear = 0.35f;    // 0..1 how patchy the paint is
};

// The asphalt itself: its tone and how worn it is.
struct AsphaltSurface {
    glm::vec3 tone{0.29f, 0.30f, 0.33f};  // mean colour, a blue-grey
    float wear = 0.4f;     // 0..1 darker oil blotches and tyre-polished paler lanes
    float patches = 0.0f;  // 0..1 repaired patches of darker, smoother asphalt with sealed seams
    float cracks = 0.0f;   // 0..1 fine sealed cracks
};

// Grainy asphalt with painted lines.
Bitmap make_asphalt(int size, std::uint32_t seed, const AsphaltLines& lines = {},
                    const AsphaltSurface& surface = {});

}  // namespace qv
