/*
 * Builds the still surroundings as vertex-coloured meshes on the CPU. Each maker appends simple
 * shapes in plain surface colours, then bakes sunlight into them, so the baking has to come last
 * and run once. The sky, the windows and the lamp heads skip the baking and keep the colours they
 * were given. Random details come from seeds held in the specs, so equal input gives equal meshes.
 */
#include "platform/render/Scenery.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "platform/render/MeshBuild.h"

namespace qv {

using namespace mesh_build;

namespace {

// A small repeatable random source: the same seed gives the same city on every run.
struct Random {
    std::uint32_t state;
    // Seed 0 starts at 12345 and not at zero, a state the xorshift steps in next() could never
    // leave.
    explicit Random(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float next() {  // 0..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
        return static_cast<float>(state & 0xffffff) / static_cast<float>(0x1000000);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

glm::vec3 unit_or(glm::vec3 v, glm::vec3 fallback) {
    // Normalising a vector of no length would divide by zero and spread NaN into positions and
    // colours.
    return glm::dot(v, v) > 1e-12f ? glm::normalize(v) : fallback;
}

// Bakes the light into the vertex colours from `first` on.
void bake_from(MeshData& m, std::size_t first, const BakedLight& light) {
    for (std::size_t i = first; i < m.vertices.size(); ++i) {
        Vertex& v = m.vertices[i];
        // The lit colour replaces the surface colour, so a second pass over the same vertices
        // would light them twice. Alpha is kept.
        v.colour = glm::vec4(bake(light, glm::vec3(v.colour), v.normal), v.colour.a);
    }
}

// A low sphere of `rings` x `segments`, squashed to `radii`, coloured by `shade(normal)`.
template <class Shade>
void add_blob(MeshData& m, glm::vec3 centre, glm::vec3 radii, int rings, int segments,
              Shade shade) {
    // The mesh may already hold other shapes, so the indices below count from here.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float lat = glm::pi<float>() * (float(r) / float(rings) - 0.5f);
        // The last column repeats the first one's place, which is why a row holds segments + 1
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            const float lon = glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec3 d(std::cos(lat) * std::cos(lon), std::sin(lat),
                              std::cos(lat) * std::sin(lon));
            // The normal of a squashed sphere is the direction divided by the radii, not the
            // direction itself: flattening in Y tilts the normals towards Y.
            const glm::vec3 n = unit_or(d / radii, d);
            add_vertex(m, centre + d * radii, n, {0, 0}, glm::vec4(shade(n), 1.0f));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            push_triangle(m, a, c, d);
            push_triangle(m, a, d, b);
        }
    }
}

// A quad facing `normal` with its own flat colour (no baking is done here).
void add_facing_quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                     glm::vec3 normal, glm::vec4 colour) {
    const glm::vec3 q[4] = {a, b, c, d};
    const glm::vec3 centre = (a + b + c + d) * 0.25f;
    // The point handed on lies one unit behind the quad's centre, on the side away from `normal`.
    add_flat_quad(m, q, centre - normal, colour);
}

// Clouds: clusters of flattened puffs well above the horizon, white on top, shaded below.
void add_clouds(MeshData& m, const SkyLook& look, Random& rnd) {
    for (int c = 0; c < look.clouds; ++c) {
        // Each cloud stays within the middle of its own slice of the circle, so clouds spread all
        // round. With 12 clouds a slice is 30 degrees, and the first lies between 3 and 27.
        const float az =
            glm::two_pi<float>() * (float(c) + rnd.range(0.1f, 0.9f)) / float(look.clouds);
        const float el = glm::radians(rnd.range(13.0f, 34.0f));
        const glm::vec3 dir(std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az));
        const glm::vec3 across = unit_or(glm::cross(dir, {0, 1, 0}), {1, 0, 0});
        const float scale = rnd.range(0.7f, 1.3f);
        // next() stays below 1, so this gives 3, 4 or 5 puffs.
        const int puffs = 3 + static_cast<int>(rnd.next() * 3.0f);
        for (int p = 0; p < puffs; ++p) {
            // Centres the row of puffs on `dir`: three of them sit at -0.045, 0 and 0.045, times
            // the scale.
            const float off = (float(p) - 0.5f * float(puffs - 1)) * 0.045f * scale;
            const float big = (p == puffs / 2 ? 1.25f : 1.0f) * rnd.range(0.8f, 1.1f);
            // At 0.93 the clouds are nearer than the sun (0.97) and the stars (0.98), and so in
            // front of them.
            const glm::vec3 at =
                dir * 0.93f + across * off + glm::vec3(0, rnd.range(-0.004f, 0.008f), 0);
            add_blob(m, at, glm::vec3(0.04f, 0.022f, 0.04f) * scale * big, 2, 7, [&](glm::vec3 n) {
                // A puff's top (n.y = 1) gets the full top colour, its side 55 percent of it, and
                // its underside none.
                return glm::mix(look.cloud_bottom, look.cloud_top,
                                std::clamp(0.55f + 0.6f * n.y, 0.0f, 1.0f));
            });
        }
    }
}

// Stars: small diamonds high up.
void add_stars(MeshData& m, const SkyLook& look, Random& rnd) {
    for (int s = 0; s < look.stars; ++s) {
        const float az = rnd.range(0.0f, glm::two_pi<float>());
        // Drawing the sine evenly, not the angle, spreads stars evenly over the sky's area instead
        // of crowding them overhead. The range is about 14 to 79 degrees up.
        const float el = std::asin(rnd.range(0.25f, 0.98f));
        const glm::vec3 d(std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az));
        const glm::vec3 a = unit_or(glm::cross(d, {0, 1, 0}), {1, 0, 0});
        const glm::vec3 b = glm::cross(a, d);
        const float r = rnd.range(0.0025f, 0.005f);
        const glm::vec4 colour(
            glm::mix(look.horizon, glm::vec3(0.95f, 0.96f, 1.0f), rnd.range(0.6f, 1.0f)), 1);
        // The corners go round the star's centre in the order a, b, -a, -b; the quad faces back to
        // the viewer.
        add_facing_quad(m, d * 0.98f + a * r, d * 0.98f + b * r, d * 0.98f - a * r,
                        d * 0.98f - b * r, -d, colour);
    }
}

}  // namespace

glm::vec3 bake(const BakedLight& light, glm::vec3 albedo, glm::vec3 normal) {
    const float ndl =
        std::max(glm::dot(unit_or(normal, {0, 1, 0}), unit_or(light.to_sun, {0, 1, 0})), 0.0f);
    // Ambient and sun together can pass 1: with the default light, white facing the sun would
    // reach 1.25 in red, so the result is clamped.
    return glm::clamp(albedo * (light.ambient + light.sun * ndl), glm::vec3(0.0f), glm::vec3(1.0f));
}

glm::vec3 sky_colour(const SkyLook& look, glm::vec3 direction) {
    const glm::vec3 d = unit_or(direction, {0, 0, -1});
    // From the haze at the horizon to the sky's own colour at the band's top, eased.
    const float up =
        std::clamp(std::asin(std::clamp(d.y, -1.0f, 1.0f)) / SkyLook::kBandTop, 0.0f, 1.0f);
    // Rises fast near the horizon and levels off at the top: halfway up the band the mix is
    // already 0.75.
    const float k = 1.0f - (1.0f - up) * (1.0f - up);
    glm::vec3 c = glm::mix(look.horizon, look.zenith, k);
    const glm::vec3 sun = unit_or(look.to_sun, {0, 1, 0});
    const glm::vec2 flat_d = glm::vec2(d.x, d.z), flat_s = glm::vec2(sun.x, sun.z);
    // Compares compass directions only. Looking straight up or down, or with the sun overhead,
    // there is no such direction and the glow is left out.
    const float towards =
        glm::dot(flat_d, flat_d) > 1e-8f && glm::dot(flat_s, flat_s) > 1e-8f
            ? std::max(glm::dot(glm::normalize(flat_d), glm::normalize(flat_s)), 0.0f)
            : 0.0f;
    // The cube keeps the glow near the sun's side: 60 degrees away it is down to an eighth. The
    // last factor fades it out towards the band's top.
    const float warmth = look.glow_strength * std::pow(towards, 3.0f) * (1.0f - k);
    return glm::mix(c, look.glow, std::clamp(warmth, 0.0f, 1.0f));
}

MeshData make_sky_dome(const SkyLook& look) {
    MeshData m;
    // A band of rings from below the horizon (the haze the fog fades into) to where the sky
    // takes its own colour; above it the camera's clear colour is the sky, at no cost.
    static constexpr float kElevations[] = {-3, 0, 1.5f, 3.5f, 6, 9, 12.5f, 16};
    // The last ring, at 16 degrees or 0.279 radians, sits just under kBandTop, so its colour all
    // but equals the zenith and no edge shows against the clear colour. Change the two together.
    constexpr int kAround = 32;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (float e_deg : kElevations) {
        const float e = glm::radians(e_deg);
        for (int s = 0; s <= kAround; ++s) {
            const float a = glm::two_pi<float>() * float(s) / float(kAround);
            const glm::vec3 d(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
            add_vertex(m, d, -d, {0, 0}, glm::vec4(sky_colour(look, d), 1.0f));
        }
    }
    const auto row = static_cast<std::uint32_t>(kAround + 1);
    for (std::uint32_t r = 0; r + 1 < std::size(kElevations); ++r) {
        for (std::uint32_t s = 0; s < kAround; ++s) {
            const std::uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            push_triangle(m, a, c, d);
            push_triangle(m, a, d, b);
        }
    }

    // The sun's disc and its glow, fading into the sky round it.
    const glm::vec3 sun = unit_or(look.to_sun, {0, 1, 0});
    // With the sun straight overhead the cross product vanishes, and X serves as the sideways
    // direction.
    const glm::vec3 side = unit_or(glm::cross(sun, {0, 1, 0}), {1, 0, 0});
    const glm::vec3 up = glm::cross(side, sun);
    const auto around_sun = [&](float radius, float a) {
        // Stepping tan(radius) sideways from a unit vector and normalising gives a direction
        // exactly `radius` radians from the sun.
        return unit_or(sun + std::tan(radius) * (std::cos(a) * side + std::sin(a) * up), sun);
    };
    // This radius goes through tan() too, so it must stay below a quarter turn.
    const float glow = look.sun_radius * 5.0f;
    const std::uint32_t centre = add_vertex(m, sun * 0.97f, -sun, {0, 0}, glm::vec4(look.sun, 1));
    // Each step adds three vertices: the disc's rim, the halo's inner edge and its outer edge. The
    // rim and the inner edge share a direction but not a colour, which keeps the disc's edge
    // sharp.
    for (int s = 0; s <= 24; ++s) {
        const float a = glm::two_pi<float>() * float(s) / 24.0f;
        const glm::vec3 in = around_sun(look.sun_radius, a), out = around_sun(glow, a);
        add_vertex(m, in * 0.97f, -in, {0, 0}, glm::vec4(look.sun, 1));
        const glm::vec3 halo = glm::mix(sky_colour(look, in), look.sun, 0.55f);
        add_vertex(m, in * 0.969f, -in, {0, 0}, glm::vec4(halo, 1));
        // The outer edge takes the sky's own colour there, so the halo ends without a seam.
        add_vertex(m, out * 0.969f, -out, {0, 0}, glm::vec4(sky_colour(look, out), 1));
    }
    for (std::uint32_t s = 0; s < 24; ++s) {
        // Skips the centre vertex, then three vertices a step; i0 is the rim, i0 + 1 and i0 + 2
        // the halo's edges.
        const std::uint32_t i0 = centre + 1 + 3 * s, i1 = i0 + 3;
        push_triangle(m, centre, i0, i1);
        push_triangle(m, i0 + 1, i0 + 2, i1 + 2);
        push_triangle(m, i0 + 1, i1 + 2, i1 + 1);
    }

    // Clouds and stars draw from one sequence, clouds first: changing the number of stars leaves
    // the clouds alone, but not the other way round.
    Random rnd(look.seed);
    add_clouds(m, look, rnd);
    add_stars(m, look, rnd);
    return m;
}

BuildingMeshes make_buildings(std::span<const BuildingSpec> buildings, const BakedLight& light) {
    BuildingMeshes out;
    constexpr float kFloor = 3.3f;  // metres a storey
    for (const BuildingSpec& b : buildings) {
        // One source for each building, so that editing one does not alter the windows of the
        // others.
        Random rnd(b.seed);
        // The specs' 2D points hold X and Z: their y is the world's Z.
        const glm::vec3 lo(b.centre.x - b.size.x * 0.5f, 0.0f, b.centre.y - b.size.y * 0.5f);
        const glm::vec3 hi(b.centre.x + b.size.x * 0.5f, b.height, b.centre.y + b.size.y * 0.5f);
        // Marks where this building's walls start, so that the baking below does not light earlier
        // buildings again.
        const std::size_t first = out.walls.vertices.size();
        // Walls facing the viewer's side, and the roof with a parapet and a plant room.
        const glm::vec3 normals[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const glm::vec3& n : normals) {
            // Facing (0, 1) drops the -Z wall. The two side walls have a dot product of 0, so they
            // are built but get no windows.
            if (glm::dot(glm::vec2(n.x, n.z), b.facing) < -0.5f) continue;  // the far side
            const bool along_x = n.z != 0.0f;
            const float fixed =
                n.x > 0 || n.z > 0 ? (along_x ? hi.z : hi.x) : (along_x ? lo.z : lo.x);
            // Maps a place along the wall and a height to the world, whichever axis the wall runs
            // along.
            const auto p = [&](float u, float y) {
                return along_x ? glm::vec3(u, y, fixed) : glm::vec3(fixed, y, u);
            };
            const float u0 = along_x ? lo.x : lo.z, u1 = along_x ? hi.x : hi.z;
            add_facing_quad(out.walls, p(u0, 0), p(u1, 0), p(u1, b.height), p(u0, b.height), n,
                            glm::vec4(b.colour, 1));
            // A band of windows per storey on the side seen from the lot, in one or two panes;
            // lit or dark at random.
            if (glm::dot(glm::vec2(n.x, n.z), b.facing) < 0.5f) continue;
            // A 20 m building gets int(18 / 3.3) = 5 storeys; the top windows end at 16.1 m.
            const int floors = std::max(1, static_cast<int>((b.height - 2.0f) / kFloor));
            const float width = u1 - u0;
            // Two long panes a storey: few vertices for a far wall.
            const int panes = width > 24.0f ? 2 : 1;
            const float pane = width / float(panes);
            // Holds the windows 5 cm off the wall, as panes in the wall's own plane would flicker
            // against it.
            const glm::vec3 out_by = n * 0.05f;
            for (int f = 0; f < floors; ++f) {
                const float y0 = 1.2f + float(f) * kFloor, y1 = y0 + 1.7f;
                // Keeps 0.8 m of wall above the top windows. A 3 m building gets one storey from
                // the line above, but no windows.
                if (y1 > b.height - 0.8f) break;
                for (int k = 0; k < panes; ++k) {
                    const float a = u0 + pane * float(k) + 1.0f,
                                c = u0 + pane * float(k + 1) - 1.0f;
                    const float shade = rnd.next() < 0.45f ? 1.0f : 0.35f;
                    add_facing_quad(out.windows, p(a, y0) + out_by, p(c, y0) + out_by,
                                    p(c, y1) + out_by, p(a, y1) + out_by, n,
                                    glm::vec4(glm::vec3(shade), 1));
                }
            }
        }
        add_facing_quad(out.walls, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z},
                        {lo.x, hi.y, hi.z}, {0, 1, 0}, glm::vec4(b.colour * 0.85f, 1));
        if (b.height > 30.0f) {
            const glm::vec3 room(rnd.range(3.0f, 6.0f), rnd.range(2.0f, 3.5f),
                                 rnd.range(3.0f, 6.0f));
            // A box is placed by its centre, so half its height is added to stand it on the roof.
            add_box(out.walls,
                    {b.centre.x + rnd.range(-2.0f, 2.0f), b.height + room.y * 0.5f,
                     b.centre.y + rnd.range(-2.0f, 2.0f)},
                    room, glm::vec4(0.82f, 0.82f, 0.8f, 1));
        }
        bake_from(out.walls, first, light);
    }
    return out;
}

MeshData make_trees(std::span<const TreeSpec> trees, const BakedLight& light) {
    MeshData m;
    static const glm::vec3 kGreens[] = {
        {0.36f, 0.62f, 0.30f}, {0.30f, 0.55f, 0.32f}, {0.45f, 0.68f, 0.30f}, {0.26f, 0.50f, 0.36f}};
    for (const TreeSpec& t : trees) {
        Random rnd(t.seed);
        const float h = std::max(t.height, 1.0f);
        const glm::vec3 base(t.at.x, 0.0f, t.at.y);
        // The trunk ends inside the crown, which spans about 0.33 to 0.99 of the height: for a 6 m
        // tree the trunk stops at 2.7 m and the crown starts near 2 m.
        add_beam(m, base, base + glm::vec3(0, h * 0.45f, 0), {0.35f, 0.35f},
                 glm::vec4(0.45f, 0.33f, 0.22f, 1));
        const glm::vec3 green = kGreens[t.seed % std::size(kGreens)] * rnd.range(0.9f, 1.1f);
        const float r = h * 0.3f;
        add_blob(m, base + glm::vec3(0, h * 0.66f, 0), glm::vec3(r, r * 1.1f, r), 3, 7,
                 [&](glm::vec3) { return green; });
    }
    bake_from(m, 0, light);
    return m;
}

MeshData make_fence(std::span<const glm::vec2> path, float base, float height, float spacing,
                    glm::vec3 colour, const BakedLight& light) {
    MeshData m;
    const glm::vec4 c(colour, 1);
    const std::size_t n = path.size();
    // Written as i + 1 < n because n - 1 would wrap round for an empty path. Fewer than two points
    // give an empty mesh.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec2 a = path[i], b = path[i + 1];
        const float len = glm::length(b - a);
        if (len < 1e-3f) continue;
        // Rounds down, so posts stand at least the asked spacing apart where more than one fits:
        // 10 m at 3 m gives 3 posts, 3.33 m apart.
        const int posts = std::max(1, static_cast<int>(len / std::max(spacing, 0.5f)));
        for (int k = 0; k < posts; ++k) {
            // The fraction stays below 1, so no post is put at b and a corner shared by two
            // segments gets just one.
            const glm::vec2 p = a + (b - a) * (float(k) / float(posts));
            add_box(m, {p.x, base + height * 0.5f, p.y}, {0.08f, height, 0.08f}, c);
        }
        for (float y : {base + height * 0.45f, base + height * 0.95f}) {
            const glm::vec2 mid = (a + b) * 0.5f;
            // Rails are boxes along X or Z, whichever the segment mostly follows, so they suit
            // paths that run along the axes.
            const bool along_x = std::abs(b.x - a.x) > std::abs(b.y - a.y);
            add_box(m, {mid.x, y, mid.y},
                    along_x ? glm::vec3(len, 0.06f, 0.05f) : glm::vec3(0.05f, 0.06f, len), c);
        }
    }
    bake_from(m, 0, light);
    return m;
}

StreetLampMeshes make_street_lamps(std::span<const StreetLampSpec> lamps, float height,
                                   const BakedLight& light) {
    StreetLampMeshes out;
    const glm::vec4 pole(0.34f, 0.36f, 0.40f, 1);
    for (const StreetLampSpec& l : lamps) {
        // A reach of no length cannot be normalised; such a lamp points towards +Z.
        const glm::vec2 reach =
            glm::dot(l.reach, l.reach) > 1e-8f ? glm::normalize(l.reach) : glm::vec2(0, 1);
        const glm::vec3 foot(l.at.x, 0.0f, l.at.y);
        const glm::vec3 out_dir(reach.x, 0.0f, reach.y);
        add_box(out.poles, foot + glm::vec3(0, height * 0.5f, 0), {0.16f, height, 0.16f}, pole);
        const glm::vec3 arm_end = foot + glm::vec3(0, height, 0) + out_dir * 1.6f;
        add_beam(out.poles, foot + glm::vec3(0, height - 0.05f, 0),
                 arm_end - glm::vec3(0, 0.05f, 0), {0.1f, 0.1f}, pole);
        // The head's long side follows the axis nearest to the arm's direction.
        const glm::vec3 head_size = std::abs(reach.x) > std::abs(reach.y)
                                        ? glm::vec3(0.9f, 0.14f, 0.4f)
                                        : glm::vec3(0.4f, 0.14f, 0.9f);
        add_box(out.heads, arm_end - glm::vec3(0, 0.05f, 0), head_size, glm::vec4(1.0f));
    }
    // Only the poles are baked; the heads stay plain white.
    bake_from(out.poles, 0, light);
    return out;
}

MeshData make_ground_patches(std::span<const GroundPatch> patches, float y,
                             const BakedLight& light) {
    MeshData m;
    for (const GroundPatch& p : patches) {
        // The rectangle is (x0, z0, x1, z1), so r.y and r.w are Z positions, not heights.
        const glm::vec4 r = p.rect;
        add_facing_quad(m, {r.x, y, r.y}, {r.z, y, r.y}, {r.z, y, r.w}, {r.x, y, r.w}, {0, 1, 0},
                        glm::vec4(p.colour, 1));
    }
    bake_from(m, 0, light);
    return m;
}

}  // namespace qv
