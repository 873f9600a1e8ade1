/*
 * Computes repeatable noise from integer hashing alone, with no tables or stored state. The call
 * chain runs upwards: fbm sums octaves of tile_noise, which blends four lattice values, which come
 * from hash3. Tiling rests on corner coordinates being wrapped before they are hashed.
 */
#include "platform/render/TextureNoise.h"

#include <algorithm>
#include <cmath>

namespace qv::texture_noise {

namespace {

std::uint32_t hash3(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

int wrap(int v, int period) {
    // The % operator keeps the sign of v, so the second step lifts negatives: with period 8, -1
    // gives -1, then 7.
    return ((v % period) + period) % period;
}

}  // namespace

int clamp_size(int size) {
    return std::clamp(size, 4, 4096);
}

float lattice(int x, int y, std::uint32_t seed) {
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(
               hash3(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) /
           16777216.0f;
}

float tile_noise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const int xa = wrap(x0, period), xb = wrap(x0 + 1, period);
    const int ya = wrap(y0, period), yb = wrap(y0 + 1, period);
    const float a = lattice(xa, ya, seed), b = lattice(xb, ya, seed);
    const float c = lattice(xa, yb, seed), d = lattice(xb, yb, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += tile_noise(u * static_cast<float>(period), v * static_cast<float>(period), period,
                          seed + static_cast<std::uint32_t>(o) * 101u) *
               amp;
        norm += amp;
        amp *= 0.5f;
        // Doubling the period along with the frequency keeps every octave repeating over the unit
        // square. At least one octave is needed, or norm stays zero.
        period *= 2;
    }
    return sum / norm;
}

void put(Bitmap& img, int x, int y, glm::vec4 c) {
    std::uint8_t* p = img.at(x, y);
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
}

float coverage_outside(float distance) {
    return std::clamp(distance + 0.5f, 0.0f, 1.0f);
}

}  // namespace qv::texture_noise
