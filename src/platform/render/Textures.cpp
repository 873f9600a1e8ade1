/*
 * Paints RGBA bitmaps on the CPU from arithmetic alone, so the same arguments give the same
 * picture. The patterned makers work pixel by pixel: they find the tile, plank or bay the pixel is
 * in, shade it with noise, and hand the colour to put(), which clamps it. The noise is layered:
 * hash3() scrambles a lattice point, lattice() turns that into a fraction, tile_noise() blends
 * four of them and fbm() sums octaves. Nothing is kept between calls, and sizes and counts are
 * clamped before use.
 */
#include "platform/render/Textures.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

int clamp_size(int size) {
    return std::clamp(size, 4, 4096);
}

// Unsigned arithmetic wraps by definition, so the overflowing products are well defined.
// Multiplication binds tighter than ^, so the three products are formed first and then combined.
std::uint32_t hash3(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// 0..1 from a lattice point.
float lattice(int x, int y, std::uint32_t seed) {
    // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 then gives 0 up to
    // just below 1, never 1 itself.
    return static_cast<float>(
               hash3(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) /
           16777216.0f;
}

int wrap(int v, int period) {
    // % keeps the sign of v in C++: for period 8, -1 % 8 is -1, and adding 8 gives 7. `period`
    // must be above 0.
    return ((v % period) + period) % period;
}

// Smooth value noise 0..1 that repeats every `period` lattice cells, so textures tile.
float tile_noise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The smoothing curve has zero slope at 0 and 1, so neighbouring cells join without a visible
    // crease.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    // The neighbour is wrapped after the + 1: in the last of 8 cells xb becomes 0, so the right
    // edge blends towards the values the left edge starts from.
    const int xa = wrap(x0, period), xb = wrap(x0 + 1, period);
    const int ya = wrap(y0, period), yb = wrap(y0 + 1, period);
    const float a = lattice(xa, ya, seed), b = lattice(xb, ya, seed);
    const float c = lattice(xa, yb, seed), d = lattice(xb, yb, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Octaves of tile_noise over the unit square (u, v in 0..1), starting at `period` cells.
float fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Coordinates and period double together, so each octave still repeats over the unit
        // square. The seed step keeps the octaves from being copies of one another.
        sum += tile_noise(u * static_cast<float>(period), v * static_cast<float>(period), period,
                          seed + static_cast<std::uint32_t>(o) * 101u) *
               amp;
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    // Dividing by the summed weights (0.96875 for 5 octaves) brings the result back to 0..1.
    // `octaves` must be at least 1, or this is 0 / 0.
    return sum / norm;
}

void put(Bitmap& img, int x, int y, glm::vec4 c) {
    std::uint8_t* p = img.at(x, y);
    for (int i = 0; i < 4; ++i) {
        // The added 0.5 rounds to nearest instead of down: 0.5 becomes 128. Clamping first lets
        // callers overshoot 0..1 freely.
        p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
}

}  // namespace

Bitmap make_solid(glm::vec4 colour, int size) {
    size = clamp_size(size);
    Bitmap img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) put(img, x, y, colour);
    }
    return img;
}

Bitmap make_checker(int size, int cells, glm::vec4 a, glm::vec4 b) {
    size = clamp_size(size);
    // No more cells than pixels, so no cell vanishes.
    cells = std::clamp(cells, 1, size);
    Bitmap img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Multiplying first spreads the remainder: 10 pixels in 3 cells give widths 4, 3 and
            // 3.
            const int cx = x * cells / size, cy = y * cells / size;
            put(img, x, y, ((cx + cy) % 2 == 0) ? a : b);
        }
    }
    return img;
}

Bitmap make_stone(int size, std::uint32_t seed, int tiles) {
    size = clamp_size(size);
    tiles = std::clamp(tiles, 1, 64);
    Bitmap img(size, size);
    const float tile_px = static_cast<float>(size) / static_cast<float>(tiles);
    // 256 pixels with 4 tiles give 64 pixel tiles and 3.2 pixels of mortar. The floor of one pixel
    // keeps the joints visible on small textures.
    const float mortar = std::max(1.0f, tile_px * 0.05f);  // pixels
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const int tx = static_cast<int>(static_cast<float>(x) / tile_px);
            const int ty = static_cast<int>(static_cast<float>(y) / tile_px);
            const float lx = static_cast<float>(x) - static_cast<float>(tx) * tile_px;
            const float ly = static_cast<float>(y) - static_cast<float>(ty) * tile_px;
            // Distance to the tile's nearest edge in pixels, for mortar and a soft bevel.
            const float edge = std::min(std::min(lx, tile_px - lx), std::min(ly, tile_px - ly));
            // Hashing the tile's own coordinates gives it one shade throughout, 0.42 to 0.58.
            const float tile_shade = 0.42f + 0.16f * lattice(tx, ty, seed ^ 0x51u);
            const float grain = fbm(u, v, 8, 5, seed);
            const float speck = lattice(x, y, seed ^ 0xA7u);
            float g = tile_shade + (grain - 0.5f) * 0.22f + (speck - 0.5f) * 0.06f;
            // Rises from 0 at the mortar's edge to 1 two mortar widths further in, here from 3.2
            // to 9.6 pixels, so tiles darken towards their rim.
            const float bevel = std::clamp((edge - mortar) / (mortar * 2.0f), 0.0f, 1.0f);
            g *= 0.75f + 0.25f * bevel;
            // Comes last because it replaces the tile's shade instead of adding to it.
            if (edge < mortar) g = 0.22f + (grain - 0.5f) * 0.08f;
            put(img, x, y, {g, g * 0.99f, g * 0.96f, 1.0f});
        }
    }
    return img;
}

Bitmap make_wood_planks(int size, std::uint32_t seed, int planks) {
    size = clamp_size(size);
    planks = std::clamp(planks, 1, 64);
    Bitmap img(size, size);
    const float plank_px = static_cast<float>(size) / static_cast<float>(planks);
    const float gap = std::max(1.0f, plank_px * 0.04f);
    for (int y = 0; y < size; ++y) {
        const int row = static_cast<int>(static_cast<float>(y) / plank_px);
        const float ly = static_cast<float>(y) - static_cast<float>(row) * plank_px;
        // Each row has one butt joint at its own place, and its own tone.
        const int joint = static_cast<int>(lattice(row, 7, seed) * static_cast<float>(size));
        // The fixed second coordinate differs from the joint's, so tone and joint position are
        // drawn independently from the same seed.
        const float tone = lattice(row, 3, seed);
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const int board = (x >= joint) ? 1 : 0;
            const float board_tone = tone + (board ? 0.15f : 0.0f);
            // Grain: stretched noise along the plank bent into rings.
            const float n = fbm(u, v * 0.25f + static_cast<float>(row) * 0.37f, 4, 4,
                                seed + static_cast<std::uint32_t>(board) * 13u);
            // Nine sine cycles run across a plank's width, and the noise shifts their phase by up
            // to six more, which bends straight stripes into grain.
            const float rings =
                0.5f +
                0.5f * std::sin((v * static_cast<float>(planks) * 9.0f + n * 6.0f) * 6.2831853f);
            float k = 0.78f + 0.14f * rings + 0.18f * (board_tone - 0.5f);
            k += (lattice(x, y, seed ^ 0x3Cu) - 0.5f) * 0.05f;
            glm::vec4 c(0.55f * k, 0.36f * k, 0.20f * k, 1.0f);
            // The gap lies along one edge of a plank. With 64 pixel planks it is 2.56: rows 0 to 2
            // are dark, and the joint, cut down to 2, darkens the column at `joint` and one on
            // either side.
            const bool in_gap = ly < gap || std::abs(x - joint) < static_cast<int>(gap);
            if (in_gap) c = {0.16f, 0.10f, 0.06f, 1.0f};
            put(img, x, y, c);
        }
    }
    return img;
}

Bitmap make_asphalt(int size, std::uint32_t seed, const AsphaltLines& lines) {
    size = clamp_size(size);
    const int bays = std::clamp(lines.bays, 0, 16);
    const float width = std::clamp(lines.width, 0.005f, 0.5f);
    const float wear = std::clamp(lines.wear, 0.0f, 1.0f);
    Bitmap img(size, size);
    const float half_line = width * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float blotch = fbm(u, v, 4, 4, seed);
            const float grain = lattice(x, y, seed ^ 0x77u);
            float g = 0.17f + (blotch - 0.5f) * 0.08f + (grain - 0.5f) * 0.09f;
            // Picks about 1.5% of the pixels, since `grain` is spread evenly over 0..1.
            if (grain > 0.985f) g += 0.12f;  // light aggregate specks
            glm::vec4 c(g, g, g * 1.03f, 1.0f);
            bool paint = false;
            if (bays > 0) {
                // Lines sit on the bay edges; the one at u = 0 is split over both texture edges.
                const float bay_u = u * static_cast<float>(bays);
                // Dividing by `bays` turns the distance back into texture widths, so the line's
                // width does not depend on the bay count. With 2 bays and width 0.04, u = 0.49
                // gives 0.98, then 0.02 / 2 = 0.01, under the half width of 0.02: painted.
                const float dist = std::abs(bay_u - std::round(bay_u)) / static_cast<float>(bays);
                paint = dist < half_line;
                // The end line runs along v = 1 and needs at least one bay.
                if (lines.end_line && 1.0f - v < width * 0.8f) paint = true;
            }
            if (paint) {
                const float patch = fbm(u, v, 16, 3, seed ^ 0xBEEFu);
                // No wear gives full cover. At wear 1 a patch of 0.5 leaves 0.6 of the paint, one
                // of 0.2 leaves none, and from 0.7 up it is whole.
                const float cover = std::clamp(1.0f - wear * (1.4f - 2.0f * patch), 0.0f, 1.0f);
                const glm::vec4 painted = lines.colour * (0.9f + 0.1f * grain);
                c = c + (painted - c) * cover;
                // The blend also mixed in the paint's alpha, so the ground is made opaque again.
                c.a = 1.0f;
            }
            put(img, x, y, c);
        }
    }
    return img;
}

}  // namespace qv
