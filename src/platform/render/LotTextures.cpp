#include "platform/render/LotTextures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextureNoise.h"

namespace qv {

using namespace texture_noise;

namespace {

float smooth01(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The concrete's brightness factor at pixel (x, y) of a `size` texture: slab tone, mottling,
// stains and specks, without the joints.
float concrete_shade(int x, int y, int size, std::uint32_t seed, int slabs, float stains) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
    const int sx = std::min(slabs - 1, static_cast<int>(u * static_cast<float>(slabs)));
    const int sy = std::min(slabs - 1, static_cast<int>(v * static_cast<float>(slabs)));
    float k = 1.0f + (lattice(sx, sy, seed ^ 0x5Au) - 0.5f) * 0.08f;  // each slab its own pour
    k += (fbm(u, v, 4, 4, seed) - 0.5f) * 0.14f;                     // trowel mottling
    k += (lattice(x, y, seed ^ 0x77u) - 0.5f) * 0.07f;                // fine grit
    const float water = fbm(u, v, 3, 3, seed ^ 0x0A1u);
    k -= smooth01(0.58f, 0.78f, water) * 0.18f * stains;
    const float oil = fbm(u, v, 8, 2, seed ^ 0x0B2u);
    k -= smooth01(0.7f, 0.8f, oil) * 0.2f * stains;
    return k;
}

}  // namespace

Bitmap make_concrete(int size, std::uint32_t seed, const ConcreteLook& look) {
    size = clamp_size(size);
    const int slabs = std::clamp(look.slabs, 1, 16);
    const float stains = std::clamp(look.stains, 0.0f, 1.0f);
    const float slab_px = static_cast<float>(size) / static_cast<float>(slabs);
    const float half_joint = std::max(0.6f, std::clamp(look.joint, 0.0f, 0.2f) * size * 0.5f);
    Bitmap img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float k = concrete_shade(x, y, size, seed, slabs, stains);
            // Joints lie on the slab edges (the one at 0 split over both texture edges), with a
            // paler worn arris either side.
            const auto to_edge = [&](int p) {
                const float f = std::fmod(static_cast<float>(p) + 0.5f, slab_px);
                return std::min(f, slab_px - f);
            };
            const float d = std::min(to_edge(x), to_edge(y));
            const float in_joint = 1.0f - coverage_outside(d - half_joint);
            const float arris = 1.0f - smooth01(half_joint, half_joint + 2.5f, d);
            k *= 1.0f + 0.06f * arris * (1.0f - in_joint);
            k *= 1.0f - 0.5f * in_joint;
            put(img, x, y, glm::vec4(look.tone * k, 1.0f));
        }
    }
    return img;
}

Bitmap make_striped_pillar(int width, int height, std::uint32_t seed,
                           const std::vector<glm::vec2>& bands) {
    width = clamp_size(width);
    height = clamp_size(height);
    Bitmap img(width, height);
    const glm::vec3 concrete{0.78f, 0.77f, 0.74f};
    const glm::vec3 yellow{0.98f, 0.76f, 0.12f}, black{0.13f, 0.13f, 0.15f};
    // Two stripe pairs across a face; stripes at 45 degrees on the face as it stands.
    const float period = static_cast<float>(width) / 2.0f;  // pixels
    for (int y = 0; y < height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        float band = 0.0f;  // 1 inside a band, soft over a pixel at its ends
        for (const glm::vec2& b : bands) {
            const float d = std::min(v - b.x, b.y - v) * static_cast<float>(height);
            band = std::max(band, 1.0f - coverage_outside(-d));
        }
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float grit = (lattice(x, y, seed ^ 0x77u) - 0.5f) * 0.06f;
            const float mottle = (fbm(u, v * 8.0f - std::floor(v * 8.0f), 2, 3, seed) - 0.5f) * 0.1f;
            glm::vec3 c = concrete * (1.0f + grit + mottle);
            if (band > 0.0f) {
                // Half of each period yellow, half black; `inside` is the distance into
                // the yellow part (negative in the black), pixels, softened over one.
                const float s = std::fmod(static_cast<float>(x + y) + 0.5f, period);
                const float half = period * 0.5f;
                const float inside = s < half ? std::min(s, half - s)
                                              : -std::min(s - half, period - s);
                const float yellow_part = coverage_outside(inside);
                const glm::vec3 paint = glm::mix(black, yellow, yellow_part) * (1.0f + grit);
                c = glm::mix(c, paint, band);
            }
            put(img, x, y, glm::vec4(c, 1.0f));
        }
    }
    return img;
}

namespace {

// Signed distances (negative inside) of the strokes of a sign's symbols, in cell units 0..1,
// y down.
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A stroke along the circle round `c` of radius `radius` from angle a0 to a1 (radians,
// counter-clockwise on the screen, y down), with round ends.
float arc(glm::vec2 p, glm::vec2 c, float radius, float a0, float a1, float r) {
    const glm::vec2 d = p - c;
    float a = std::atan2(-d.y, d.x);
    const float two_pi = 6.2831853f;
    while (a < a0) a += two_pi;
    if (a <= a1) return std::abs(glm::length(d) - radius) - r;
    const auto end = [&](float t) {
        return c + radius * glm::vec2(std::cos(t), -std::sin(t));
    };
    return std::min(glm::length(p - end(a0)), glm::length(p - end(a1))) - r;
}

float symbol(SignFace face, glm::vec2 p) {
    constexpr float r = 0.062f;  // half the stroke's width
    constexpr float pi = 3.1415927f;
    switch (face) {
        case SignFace::level0: {
            // A tall rounded ring.
            const float d = segment(p, {0.5f, 0.39f}, {0.5f, 0.61f}, 0.0f);
            return std::abs(d - 0.16f) - r;
        }
        case SignFace::level1:
            return std::min({segment(p, {0.53f, 0.24f}, {0.53f, 0.77f}, r),
                             segment(p, {0.53f, 0.24f}, {0.4f, 0.34f}, r)});
        case SignFace::level2:
            return std::min({arc(p, {0.5f, 0.38f}, 0.145f, -0.3f, pi * 1.05f, r),
                             segment(p, {0.5f + 0.145f * std::cos(-0.3f),
                                         0.38f - 0.145f * std::sin(-0.3f)},
                                     {0.35f, 0.76f}, r),
                             segment(p, {0.35f, 0.76f}, {0.67f, 0.76f}, r)});
        case SignFace::parking:
            return std::min({segment(p, {0.39f, 0.24f}, {0.39f, 0.77f}, r),
                             segment(p, {0.39f, 0.24f}, {0.5f, 0.24f}, r),
                             segment(p, {0.39f, 0.53f}, {0.5f, 0.53f}, r),
                             arc(p, {0.5f, 0.385f}, 0.145f, -pi / 2, pi / 2, r)});
        case SignFace::arrow_up:
            return std::min({segment(p, {0.5f, 0.27f}, {0.5f, 0.77f}, r),
                             segment(p, {0.5f, 0.23f}, {0.3f, 0.43f}, r),
                             segment(p, {0.5f, 0.23f}, {0.7f, 0.43f}, r)});
        case SignFace::count:
            break;
    }
    return 1.0f;
}

// A rounded square centred in the cell, half side `h`, corner radius `rc` (cell units).
float plate(glm::vec2 p, float h, float rc) {
    const glm::vec2 q = glm::abs(p - glm::vec2(0.5f)) - glm::vec2(h - rc);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - rc;
}

}  // namespace

Bitmap make_sign_faces(int cell) {
    cell = std::clamp(cell, 16, 512);
    const int faces = static_cast<int>(SignFace::count);
    Bitmap img(cell * faces, cell);
    const glm::vec3 blue{0.12f, 0.4f, 0.84f}, white{0.97f, 0.97f, 0.98f}, rim{0.2f, 0.22f, 0.26f};
    const float px = 1.0f / static_cast<float>(cell);  // one pixel in cell units
    for (int f = 0; f < faces; ++f) {
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                const glm::vec2 p{(static_cast<float>(x) + 0.5f) * px,
                                  (static_cast<float>(y) + 0.5f) * px};
                // Outward: a dark edge (the plate's thickness seen on its rim), the white
                // rim, the blue field, the white symbol.
                glm::vec3 c = rim;
                const float outer = plate(p, 0.5f, 0.06f);
                c = glm::mix(white, c, coverage_outside((outer + 0.025f) / px));
                c = glm::mix(blue, c, coverage_outside((outer + 0.065f) / px));
                c = glm::mix(white, c, coverage_outside(symbol(SignFace(f), p) / px));
                put(img, f * cell + x, y, glm::vec4(c, 1.0f));
            }
        }
    }
    return img;
}

}  // namespace qv
