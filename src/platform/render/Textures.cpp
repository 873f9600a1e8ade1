/*
 * Fills square bitmaps pixel by pixel on the CPU, from plain colours up to worn, painted asphalt.
 * Each maker clamps its size first, then works out a colour per pixel and stores it with put,
 * which clamps and rounds the channels. The patterned surfaces layer fbm for broad variation and
 * lattice for per-pixel or per-tile values, mixing the seed with constants so that layers do not
 * repeat one another. Nothing is kept between calls.
 */
#include "platform/render/Textures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextureNoise.h"

namespace qv {

using namespace texture_noise;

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
    // At least one pixel per cell, and never zero cells.
    cells = std::clamp(cells, 1, size);
    Bitmap img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Multiplying before dividing spreads the remainder over the cells: size 10 with 3
            // cells gives widths 4, 3 and 3.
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
    // A 256-pixel texture with 4 tiles has 64-pixel tiles and a 3.2-pixel mortar; the floor of one
    // pixel keeps joints visible when tiles are tiny.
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
            // Hashed by tile index, so a whole tile shares one shade between 0.42 and 0.58.
            const float tile_shade = 0.42f + 0.16f * lattice(tx, ty, seed ^ 0x51u);
            const float grain = fbm(u, v, 8, 5, seed);
            const float speck = lattice(x, y, seed ^ 0xA7u);
            float g = tile_shade + (grain - 0.5f) * 0.22f + (speck - 0.5f) * 0.06f;
            // Rises from 0 at the mortar's edge to 1 two mortar widths further in: with 3.2 pixels
            // of mortar, from 3.2 to 9.6 pixels.
            const float bevel = std::clamp((edge - mortar) / (mortar * 2.0f), 0.0f, 1.0f);
            g *= 0.75f + 0.25f * bevel;
            // Replaces the tile's shade rather than scaling it, so it has to come after the bevel.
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
        const float tone = lattice(row, 3, seed);
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // The joint splits the row into two boards; the right one is paler and takes its grain
            // from another seed, so the grain breaks at the joint.
            const int board = (x >= joint) ? 1 : 0;
            const float board_tone = tone + (board ? 0.15f : 0.0f);
            // Grain: stretched noise along the plank bent into rings.
            const float n = fbm(u, v * 0.25f + static_cast<float>(row) * 0.37f, 4, 4,
                                seed + static_cast<std::uint32_t>(board) * 13u);
            // Nine ring cycles per plank, with the noise shifting the phase by up to six more,
            // which bends the straight bands.
            const float rings =
                0.5f +
                0.5f * std::sin((v * static_cast<float>(planks) * 9.0f + n * 6.0f) * 6.2831853f);
            float k = 0.78f + 0.14f * rings + 0.18f * (board_tone - 0.5f);
            k += (lattice(x, y, seed ^ 0x3Cu) - 0.5f) * 0.05f;
            glm::vec4 c(0.55f * k, 0.36f * k, 0.20f * k, 1.0f);
            const bool in_gap = ly < gap || std::abs(x - joint) < static_cast<int>(gap);
            if (in_gap) c = {0.16f, 0.10f, 0.06f, 1.0f};
            put(img, x, y, c);
        }
    }
    return img;
}

namespace {

// Expects e0 below e1; equal edges would divide by zero.
float smooth01(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance (in texture widths) along one axis on a torus, so shapes wrap across the edges.
float wrapped(float a, float b) {
    // Both inputs lie in 0..1, so the shorter way round is at most 0.5: 0.95 and 0.05 are 0.1
    // apart, not 0.9.
    const float d = std::abs(a - b);
    return std::min(d, 1.0f - d);
}

// Brightness factor of the asphalt at (u, v) from its wear, patches and cracks; `grain_scale`
// comes back lower inside a patch, which was laid smoother.
float asphalt_shade(float u, float v, std::uint32_t seed, const AsphaltSurface& s, float pixel,
                    float& grain_scale) {
    float k = 1.0f;
    const float wear = std::clamp(s.wear, 0.0f, 1.0f);
    if (wear > 0.0f) {
        const float oil = fbm(u, v, 6, 3, seed ^ 0x0111u);
        k -= smooth01(0.6f, 0.76f, oil) * 0.22f * wear;
        const float polish = fbm(u, v, 3, 2, seed ^ 0x0222u);
        k += (polish - 0.5f) * 0.12f * wear;
    }
    grain_scale = 1.0f;
    // Turns the 0..1 amount into 0 to 4 patches: 0.5 gives 2. Each patch is hashed from its own
    // index, so raising the amount adds patches without moving the earlier ones.
    const int patches = static_cast<int>(std::round(std::clamp(s.patches, 0.0f, 1.0f) * 4.0f));
    for (int n = 0; n < patches; ++n) {
        const float cu = lattice(n, 1, seed ^ 0x0333u), cv = lattice(n, 2, seed ^ 0x0333u);
        const float hu = 0.06f + 0.1f * lattice(n, 3, seed ^ 0x0333u);
        const float hv = 0.05f + 0.12f * lattice(n, 4, seed ^ 0x0333u);
        const float du = wrapped(u, cu) - hu, dv = wrapped(v, cv) - hv;
        // The larger of the two axis distances makes the patch a rectangle, with hu and hv as its
        // half sides.
        const float edge = std::max(du, dv);  // < 0 inside
        if (edge < 0.0f) {
            k *= 0.93f;
            grain_scale = 0.6f;
        }
        if (std::abs(edge) < pixel * 1.5f) k *= 0.84f;  // the sealed seam round it
    }
    const float cracks = std::clamp(s.cracks, 0.0f, 1.0f);
    if (cracks > 0.0f) {
        // Ridges of smooth noise meander like cracks; a second noise keeps them to some areas.
        const float ridge = std::abs(fbm(u, v, 5, 3, seed ^ 0x0444u) - 0.5f);
        const float where = smooth01(0.45f, 0.6f, fbm(u, v, 3, 2, seed ^ 0x0555u));
        // A crack runs where the noise crosses 0.5, so ridge is near zero there. The cut-off is in
        // noise units but scales with the pixel size, which keeps cracks thin at high resolution.
        const float line = 1.0f - smooth01(0.0f, pixel * 0.9f, ridge);
        k *= 1.0f - 0.4f * line * where * cracks;
    }
    return k;
}

}  // namespace

Bitmap make_asphalt(int size, std::uint32_t seed, const AsphaltLines& lines,
                    const AsphaltSurface& surface) {
    size = clamp_size(size);
    const int bays = std::clamp(lines.bays, 0, 16);
    const float width = std::clamp(lines.width, 0.005f, 0.5f);
    // Wear of the paint only; the asphalt's own wear is read from the surface in asphalt_shade.
    const float wear = std::clamp(lines.wear, 0.0f, 1.0f);
    Bitmap img(size, size);
    const float half_line = width * 0.5f;
    const float pixel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float blotch = fbm(u, v, 4, 4, seed);
            const float mottle = fbm(u, v, 32, 2, seed ^ 0x31u);
            const float grain = lattice(x, y, seed ^ 0x77u);
            float grain_scale = 1.0f;
            // Has to run before the grain is added, because it also sets grain_scale for this
            // pixel.
            float k = asphalt_shade(u, v, seed, surface, pixel, grain_scale);
            k += (blotch - 0.5f) * 0.16f + (mottle - 0.5f) * 0.1f +
                 (grain - 0.5f) * 0.16f * grain_scale;
            if (grain > 0.985f) k += 0.14f * grain_scale;  // light aggregate specks
            glm::vec4 c(surface.tone * k, 1.0f);
            bool paint = false;
            if (bays > 0) {
                // Lines sit on the bay edges; the one at u = 0 is split over both texture edges.
                const float bay_u = u * static_cast<float>(bays);
                // Dividing by bays turns the distance back into texture widths, so lines keep
                // their width however many bays there are. With 2 bays, u = 0.51 gives bay_u =
                // 1.02 and a distance of 0.01, inside the default half line of 0.025.
                const float dist = std::abs(bay_u - std::round(bay_u)) / static_cast<float>(bays);
                paint = dist < half_line;
                if (lines.end_line && 1.0f - v < width * 0.8f) paint = true;
            }
            if (paint) {
                const float patch = fbm(u, v, 16, 3, seed ^ 0xBEEFu);
                // Noise decides where paint survives. At full wear a patch value of 0.2 leaves
                // none, 0.5 leaves 0.6 and 0.7 or more leaves it whole; at zero wear the cover is
                // 1 everywhere.
                const float cover = std::clamp(1.0f - wear * (1.4f - 2.0f * patch), 0.0f, 1.0f);
                const glm::vec4 painted = lines.colour * (0.9f + 0.1f * grain);
                c = c + (painted - c) * cover;
                // The blend mixes alpha along with the colour, so it is set back to opaque.
                c.a = 1.0f;
            }
            put(img, x, y, c);
        }
    }
    return img;
}

}  // namespace qv
