#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/render/Bitmap.h"

// Helpers the procedural textures share: seeded lattice noise that tiles, and pixel writes.
// The same seed always gives the same values.

namespace qv::texture_noise {

// Keeps a texture side within 4..4096 pixels.
int clamp_size(int size);

// 0..1 from a lattice point.
float lattice(int x, int y, std::uint32_t seed);

// Smooth value noise 0..1 that repeats every `period` lattice cells, so textures tile.
float tile_noise(float x, float y, int period, std::uint32_t seed);

// Octaves of tile_noise over the unit square (u, v in 0..1), starting at `period` cells.
float fbm(float u, float v, int period, int octaves, std::uint32_t seed);

// Writes `c` (0..1 per channel, clamped) at pixel (x, y).
void put(Bitmap& img, int x, int y, glm::vec4 c);

// 0 well inside a shape, 1 well outside, a smooth step over about one pixel at its edge:
// `distance` is signed (negative inside), in pixels.
float coverage_outside(float distance);

}  // namespace qv::texture_noise
