#include "platform/render/CarMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/render/MeshBuild.h"
#include "platform/render/Meshes.h"

namespace qv {

using namespace mesh_build;

namespace {

// A style's shape. Fractions along the car run 0 at the front bumper to 1 at the rear one;
// heights are fractions of the car's height.
struct CarShape {
    float length, width, height;    // usual size, metres
    float clearance;                // underside of the body
    float belt;                     // top of the lower body, bottom of the side windows
    float nose;                     // how far the hood's front edge sits below the belt
    float tail;                     // how far the boot's rear edge sits below the belt
    float cabin_front, cabin_back;  // glass house at the belt
    float roof_front, roof_back;    // glass house at the roof
    float axle_front, axle_rear;    // wheel hubs
    float wheel_radius;             // metres at the usual size
    float wheel_width;              // metres
    float tumble;                   // how much narrower the roof is than the belt, 0..1
    bool bed, spoiler, roof_rails, panel_sides, cladding;
};

const CarShape& shape_of(CarStyle style) {
    // clang-format off
    static constexpr CarShape kShapes[] = {
        // hatchback: short, tall, the hatch nearly upright
        {3.9f, 1.75f, 1.50f, 0.11f, 0.57f, 0.14f, 0.06f, 0.27f, 0.965f, 0.47f, 0.92f, 0.16f, 0.84f, 0.31f, 0.20f, 0.14f, false, false, false, false, false},
        // sedan: three boxes, long boot
        {4.6f, 1.80f, 1.42f, 0.12f, 0.56f, 0.12f, 0.05f, 0.28f, 0.80f, 0.44f, 0.67f, 0.17f, 0.80f, 0.32f, 0.21f, 0.16f, false, false, false, false, false},
        // pickup: tall cab in front of an open bed, big wheels, dark cladding
        {5.3f, 1.95f, 1.85f, 0.17f, 0.56f, 0.06f, 0.00f, 0.27f, 0.55f, 0.36f, 0.53f, 0.17f, 0.79f, 0.40f, 0.26f, 0.10f, true, false, false, false, true},
        // sports: low, long hood, small cabin set back, rear wing
        {4.4f, 1.90f, 1.18f, 0.09f, 0.55f, 0.14f, 0.05f, 0.35f, 0.82f, 0.55f, 0.71f, 0.18f, 0.81f, 0.30f, 0.27f, 0.24f, false, true, false, false, false},
        // van: tall box, short sloping nose, closed load sides
        {4.9f, 1.95f, 2.05f, 0.10f, 0.45f, 0.12f, 0.00f, 0.12f, 0.995f, 0.27f, 0.99f, 0.15f, 0.82f, 0.34f, 0.22f, 0.06f, false, false, false, true, false},
        // suv: tall, high off the ground, roof rails, dark cladding
        {4.7f, 1.95f, 1.75f, 0.16f, 0.56f, 0.08f, 0.02f, 0.26f, 0.955f, 0.38f, 0.93f, 0.17f, 0.80f, 0.39f, 0.25f, 0.10f, false, false, true, false, true},
        // micro: tiny city car, nearly all cabin
        {2.8f, 1.60f, 1.55f, 0.10f, 0.53f, 0.12f, 0.04f, 0.19f, 0.975f, 0.38f, 0.94f, 0.15f, 0.85f, 0.27f, 0.17f, 0.12f, false, false, false, false, false},
    };
    // clang-format on
    const auto i = static_cast<std::size_t>(style);
    return kShapes[i < std::size(kShapes) ? i : 1];
}

const glm::vec4 kGlassDark{0.05f, 0.07f, 0.11f, 1.0f};
const glm::vec4 kGlassSky{0.34f, 0.42f, 0.52f, 1.0f};  // the top of a window, holding the sky
const glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const glm::vec4 kRim{0.80f, 0.81f, 0.84f, 1.0f};
const glm::vec4 kRimDark{0.22f, 0.23f, 0.25f, 1.0f};
const glm::vec4 kTrim{0.11f, 0.11f, 0.12f, 1.0f};
const glm::vec4 kArch{0.05f, 0.05f, 0.06f, 1.0f};
const glm::vec4 kBumper{0.16f, 0.16f, 0.18f, 1.0f};
const glm::vec4 kPlate{0.93f, 0.93f, 0.88f, 1.0f};
const glm::vec4 kLens{1.0f};
constexpr glm::vec4 kSkip{-1.0f};  // a loft quad left to another mesh

// The sizes everything else is worked out from, in metres.
struct Frame {
    const CarShape* s;
    float L, W, H, hw;
    float clearance, belt, nose_y, tail_y;
    float z_front, z_back;        // the shell's ends; bumpers reach to +-L/2
    float zf, zb, rf, rb;         // glass house at the belt and the roof
    float cabin_hw, roof_hw;      // glass house half widths
    float stripe_in, stripe_out;  // stripes' inner and outer edges from the middle
    float r, ww;                  // wheel radius and width
    glm::vec4 paint, stripe;
    std::array<glm::vec3, 4> wheels;

    float z_at(float t) const { return -L * 0.5f + t * L; }
    // Height of the lower body's top at fraction t: hood slope, flat middle, boot slope.
    float top_at(float t) const {
        if (t < s->cabin_front) return nose_y + (belt - nose_y) * (t / s->cabin_front);
        if (t > s->cabin_back) {
            return belt + (tail_y - belt) * ((t - s->cabin_back) / (1.0f - s->cabin_back));
        }
        return belt;
    }
};

float pick(float given, float usual) {
    return (std::isfinite(given) && given > 0.0f) ? std::max(given, 0.1f) : usual;
}

Frame frame_of(const CarLook& look) {
    const CarShape& s = shape_of(look.style);
    Frame f{};
    f.s = &s;
    f.L = pick(look.length, s.length);
    f.W = pick(look.width, s.width);
    f.H = pick(look.height, s.height);
    f.hw = f.W * 0.5f;
    f.clearance = s.clearance * f.H;
    f.belt = s.belt * f.H;
    f.nose_y = f.belt - s.nose * f.H;
    f.tail_y = f.belt - s.tail * f.H;
    f.z_front = -f.L * 0.5f + 0.05f;
    f.z_back = f.L * 0.5f - 0.05f;
    f.zf = std::max(f.z_at(s.cabin_front), f.z_front + 0.02f);
    f.zb = std::min(f.z_at(s.cabin_back), f.z_back - 0.02f);
    f.rf = f.z_at(s.roof_front);
    f.rb = f.z_at(s.roof_back);
    f.cabin_hw = f.hw * 0.90f;
    f.roof_hw = f.cabin_hw * (1.0f - s.tumble);
    f.stripe_in = 0.05f * f.W;
    f.stripe_out = 0.12f * f.W;
    f.paint = look.body_colour;
    f.stripe = look.stripe_colour.a > 0.0f ? look.stripe_colour : look.body_colour;

    // Wheels stay below the body's top where they sit, so no tyre shows through the hood.
    const float size_scale = std::min(f.H / s.height, f.L / s.length);
    float r = s.wheel_radius * size_scale;
    r = std::min(r, (f.top_at(s.axle_front) - 0.03f) * 0.5f);
    r = std::min(r, (f.top_at(s.axle_rear) - 0.03f) * 0.5f);
    f.r = std::max(pick(look.wheel_radius, r), 0.05f);
    f.ww = std::min(s.wheel_width * f.W / s.width, f.W * 0.3f);
    const float wx = pick(look.track_width, 2.0f * (f.hw - f.ww * 0.5f)) * 0.5f;
    const float zf_axle = -pick(look.front_axle, -f.z_at(s.axle_front));
    const float zr_axle = pick(look.rear_axle, f.z_at(s.axle_rear));
    f.wheels = {glm::vec3(-wx, f.r, zf_axle), glm::vec3(wx, f.r, zf_axle),
                glm::vec3(-wx, f.r, zr_axle), glm::vec3(wx, f.r, zr_axle)};
    return f;
}

// The stations along the car where the shell's cross-sections stand (fractions 0..1): close
// together at the rounded ends and at the hood and boot's corners.
std::vector<float> shell_stations(const Frame& f) {
    std::vector<float> t = {0.0f, 0.012f, 0.035f, 0.07f, 0.13f, 0.87f, 0.93f, 0.965f, 0.988f, 1.0f};
    t.push_back(f.s->cabin_front);
    t.push_back(f.s->cabin_back);
    for (float k = 0.22f; k < 0.8f; k += 0.14f) t.push_back(k);
    std::sort(t.begin(), t.end());
    std::vector<float> out;
    for (float v : t) {
        if (v < 0.0f || v > 1.0f) continue;
        if (!out.empty() && v - out.back() < 0.008f) continue;
        out.push_back(v);
    }
    if (out.back() < 1.0f) out.back() = 1.0f;
    return out;
}

// How rounded the shell is at fraction t of its length: 0 at its very ends, 1 away from them.
float end_rounding(float t) {
    const float end = std::clamp(std::min(t, 1.0f - t), 0.0f, 1.0f);
    return end < 0.07f ? 1.0f - std::pow(1.0f - end / 0.07f, 2.0f) : 1.0f;
}
float plan_at(float t) {
    return 0.86f + 0.14f * end_rounding(t);
}

// Cross-section of the lower body: from the middle of the underside round the right side,
// over the top and down the left side. Points 1..8 of the right side mirror to the left.
constexpr int kShellHalf = 9;
std::vector<glm::vec3> shell_ring(const Frame& f, float t) {
    // The ends are rounded in plan and in elevation.
    const float round = end_rounding(t);
    const float hw = f.hw * plan_at(t);
    const float top = f.top_at(t) - 0.035f * (1.0f - round);
    const float bottom = f.clearance + 0.05f * (1.0f - round);
    const float h = top - bottom;
    const float z = f.z_front + t * (f.z_back - f.z_front);
    const float crown = 0.02f;
    const auto crowned = [&](float x) { return top + crown * (1.0f - (x / hw) * (x / hw)); };
    // Narrower low down, so the tyres stand out under fenders that are the widest part.
    const glm::vec2 half[kShellHalf] = {
        {0.0f, bottom},
        {0.80f * hw, bottom},
        {0.93f * hw, bottom + 0.16f * h},
        {0.975f * hw, bottom + 0.45f * h},
        {1.0f * hw, bottom + 0.72f * h},
        {0.975f * hw, top - std::min(0.05f, 0.14f * h)},
        {0.86f * hw, top},
        {f.stripe_out, crowned(f.stripe_out)},
        {f.stripe_in, crowned(f.stripe_in)},
    };
    std::vector<glm::vec3> ring;
    for (int j = 0; j < kShellHalf; ++j) ring.push_back({half[j].x, half[j].y, z});
    ring.push_back({0.0f, top + crown, z});
    for (int j = kShellHalf - 1; j >= 1; --j) ring.push_back({-half[j].x, half[j].y, z});
    return ring;
}

void add_shell(MeshData& m, const Frame& f) {
    Loft loft;
    loft.cap_first = loft.cap_last = true;
    loft.cap_colour = f.paint;
    for (float t : shell_stations(f)) loft.rings.push_back(shell_ring(f, t));
    const int points = static_cast<int>(loft.rings[0].size());
    add_loft(m, loft, [&](int, int j, glm::vec3) {
        const int side = j < kShellHalf ? j : points - 1 - j;  // the right side's segment
        if (side == 0) return kTrim;                           // underside
        // A band of dark sill low down, wider on the tougher cars.
        if (side == 1 || (f.s->cladding && side == 2)) return kTrim;
        if (side == 7) return f.stripe;
        return f.paint;
    });
}

// How far out the shell's right side is at fraction t of the length and height y.
float shell_x(const Frame& f, float t, float y) {
    const std::vector<glm::vec3> ring = shell_ring(f, std::clamp(t, 0.0f, 1.0f));
    for (int j = 1; j + 1 < kShellHalf; ++j) {
        const glm::vec3 &a = ring[j], &b = ring[j + 1];
        if (y >= a.y && y <= b.y && b.y > a.y) return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
    }
    return y < ring[1].y ? ring[1].x : ring[kShellHalf - 1].x;
}

// A dark arch over each tyre, lying on the shell's side just outside it.
void add_arches(MeshData& m, const Frame& f) {
    constexpr int kSteps = 14;
    const float inner = 1.0f * f.r, outer = 1.16f * f.r;
    for (const glm::vec3& w : f.wheels) {
        const float side = w.x < 0.0f ? -1.0f : 1.0f;
        const auto point = [&](float radius, float a) {
            const float z = w.z + radius * std::cos(a);
            const float t = (z - f.z_front) / (f.z_back - f.z_front);
            // Kept under the shoulder, so a big wheel's arch never shows over a low hood.
            const float shoulder = shell_ring(f, std::clamp(t, 0.0f, 1.0f))[5].y - 0.02f;
            const float y = std::min(w.y + radius * std::sin(a), shoulder);
            return glm::vec3(side * (shell_x(f, t, y) + 0.006f), y, z);
        };
        for (int k = 0; k < kSteps; ++k) {
            const float a0 = glm::pi<float>() * float(k) / kSteps;
            const float a1 = glm::pi<float>() * float(k + 1) / kSteps;
            const glm::vec3 q[4] = {point(inner, a0), point(outer, a0), point(outer, a1),
                                    point(inner, a1)};
            add_flat_quad(m, q, {0.0f, w.y, w.z}, kArch);
        }
    }
}

// The glass house's top height at z: up the windscreen, along the roof, down the rear window.
float house_top(const Frame& f, float z) {
    const auto ease = [](float u) { return 0.55f * u + 0.45f * (1.0f - (1.0f - u) * (1.0f - u)); };
    if (z < f.rf)
        return f.belt + (f.H - f.belt) * ease(std::clamp((z - f.zf) / (f.rf - f.zf), 0.0f, 1.0f));
    if (z > f.rb)
        return f.belt + (f.H - f.belt) * ease(std::clamp((f.zb - z) / (f.zb - f.rb), 0.0f, 1.0f));
    return f.H;
}

constexpr int kHouseHalf = 5;
std::vector<glm::vec3> house_ring(const Frame& f, float z) {
    const float y = std::max(house_top(f, z), f.belt + 0.015f);
    const float rise = y - f.belt;
    const float window_top = f.belt + rise * 0.86f;
    const float x_window = f.cabin_hw + (f.roof_hw - f.cabin_hw) * 0.86f;
    const float crown = 0.025f * rise / (f.H - f.belt);
    const auto crowned = [&](float x) { return y - crown * (x / f.roof_hw) * (x / f.roof_hw); };
    const glm::vec2 half[kHouseHalf] = {
        {f.cabin_hw, f.belt - 0.03f},
        {x_window, window_top},
        {f.roof_hw - 0.02f, crowned(f.roof_hw) - 0.008f},
        {f.stripe_out, crowned(f.stripe_out)},
        {f.stripe_in, crowned(f.stripe_in)},
    };
    // Narrowed with the shell where the house reaches its rounded ends.
    const float plan = plan_at((z - f.z_front) / (f.z_back - f.z_front));
    std::vector<glm::vec3> ring;
    for (int j = 0; j < kHouseHalf; ++j) ring.push_back({half[j].x * plan, half[j].y, z});
    ring.push_back({0.0f, y, z});
    for (int j = kHouseHalf - 1; j >= 0; --j) ring.push_back({-half[j].x * plan, half[j].y, z});
    return ring;
}

// Windows, pillars and roof: one skin, its glass quads drawn into `glass` and the rest into
// `body`, so the two meet without a seam.
void add_house(MeshData& body, MeshData& glass, const Frame& f) {
    Loft loft;
    loft.closed = false;
    std::vector<float> zs;
    for (int k = 0; k <= 5; ++k) zs.push_back(f.zf + (f.rf - f.zf) * float(k) / 5.0f);
    for (int k = 0; k <= 5; ++k) zs.push_back(f.rb + (f.zb - f.rb) * float(k) / 5.0f);
    // B pillar halfway along the side windows, and the roof between.
    const float zm = 0.5f * (std::max(f.zf, f.rf) + std::min(f.zb, f.rb));
    for (float z : {zm - 0.05f, zm + 0.05f, 0.5f * (f.rf + zm), 0.5f * (zm + f.rb)})
        zs.push_back(z);
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float b) { return b - a < 0.01f; }),
             zs.end());
    for (float z : zs) loft.rings.push_back(house_ring(f, z));
    const int points = static_cast<int>(loft.rings[0].size());
    const auto is_glass = [&](int j, glm::vec3 at) {
        const int side = j < kHouseHalf ? j : points - 2 - j;
        if (side == 0) {
            // Side windows, but not the B pillar, nor a van's closed load sides.
            if (std::abs(at.z - zm) < 0.05f) return false;
            return !(f.s->panel_sides && at.z > zm);
        }
        if (side == 1) return false;        // the roof's edge, running down as the A and C pillars
        return at.z < f.rf || at.z > f.rb;  // windscreen and rear window
    };
    add_loft(body, loft, [&](int, int j, glm::vec3 at) {
        if (is_glass(j, at)) return kSkip;
        const int side = j < kHouseHalf ? j : points - 2 - j;
        return (side == 3 && f.stripe != f.paint) ? f.stripe : f.paint;
    });
    const std::size_t first = glass.vertices.size();
    add_loft(glass, loft,
             [&](int, int j, glm::vec3 at) { return is_glass(j, at) ? kGlassDark : kSkip; });
    // Windows hold the sky: lighter the higher up.
    for (std::size_t v = first; v < glass.vertices.size(); ++v) {
        Vertex& vx = glass.vertices[v];
        const float k = std::clamp((vx.position.y - f.belt) / (f.H - f.belt), 0.0f, 1.0f);
        vx.colour = glm::mix(kGlassDark, kGlassSky, k * k);
    }
}

// Bumpers, grille, plates, mirrors and the lamps' lenses.
void add_ends(CarMesh& car, const Frame& f) {
    MeshData& m = car.body;
    const float bh = std::min(0.2f, 0.15f * f.H);
    const float by = f.clearance + bh * 0.5f;
    const float half_l = f.L * 0.5f;
    for (float end : {-1.0f, 1.0f}) {
        add_rounded_bar(m, {0, by, end * (half_l - 0.1f)}, {f.W * 0.92f, bh, 0.2f}, 0.07f, kBumper);
        add_rounded_bar(m, {0, by + 0.01f, end * (half_l - 0.005f)}, {0.42f, 0.1f, 0.02f}, 0.01f,
                        kPlate);
    }
    const float nose = f.top_at(0.0f) - 0.035f, tail = f.top_at(1.0f) - 0.035f;
    const float lamp_w = 0.26f * f.W / 1.8f;
    const float head_h = std::clamp(0.45f * (nose - (by + bh * 0.5f)), 0.05f, 0.12f);
    const float head_y = nose - head_h * 0.5f - 0.03f;
    const float tail_h = std::clamp(0.5f * (tail - (by + bh * 0.5f)), 0.06f, 0.16f);
    const float tail_y = tail - tail_h * 0.5f - 0.03f;
    const float front = f.z_front - 0.01f, back = f.z_back + 0.01f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (f.hw * 0.86f - 0.04f - lamp_w * 0.5f);
        add_rounded_bar(car.head_lamps, {x, head_y, front}, {lamp_w, head_h, 0.04f}, 0.02f, kLens);
        add_rounded_bar(car.tail_lamps, {x, tail_y, back}, {lamp_w, tail_h, 0.04f}, 0.02f, kLens);
        add_rounded_bar(car.reverse_lamps, {x - side * (lamp_w * 0.5f + 0.07f), tail_y, back},
                        {0.1f, tail_h * 0.6f, 0.03f}, 0.012f, kLens);
        // Mirror on an arm at the foot of the windscreen, reaching to the car's full width.
        const float mw = f.hw - f.cabin_hw;
        add_rounded_bar(m, {side * (f.cabin_hw + mw * 0.5f), f.belt + 0.08f, f.zf + 0.16f},
                        {mw, 0.1f, 0.13f}, 0.035f, f.paint);
        add_box(m, {side * (f.cabin_hw + mw * 0.5f), f.belt + 0.08f, f.zf + 0.232f},
                {mw * 0.8f, 0.075f, 0.01f}, kTrim);
    }
    add_rounded_bar(m, {0, head_y - 0.01f, front + 0.005f},
                    {f.hw * 1.72f - 2.0f * lamp_w - 0.2f, head_h * 0.9f, 0.04f}, 0.02f, kTrim);
}

void add_extras(MeshData& m, const Frame& f) {
    const CarShape& s = *f.s;
    if (s.bed) {
        // Open load bed behind the cab: a dark floor inside painted walls and a tailgate.
        const float wall_h = 0.2f * f.H, wall = 0.07f;
        const float z0 = f.zb + 0.06f, z1 = f.z_back;
        const float y = f.tail_y + 0.02f;
        for (float side : {-1.0f, 1.0f}) {
            add_rounded_bar(
                m, {side * (f.hw * 0.975f - wall * 0.5f), y + wall_h * 0.5f, 0.5f * (z0 + z1)},
                {wall, wall_h, z1 - z0}, 0.02f, f.paint);
        }
        add_rounded_bar(m, {0, y + wall_h * 0.5f, z0 + wall * 0.5f}, {f.W * 0.95f, wall_h, wall},
                        0.02f, f.paint);
        add_rounded_bar(m, {0, y + wall_h * 0.5f, z1 - wall * 0.5f}, {f.W * 0.95f, wall_h, wall},
                        0.02f, f.paint);
        add_box(m, {0, y + 0.005f, 0.5f * (z0 + z1)},
                {f.W * 0.95f - 2 * wall, 0.01f, z1 - z0 - 2 * wall}, kTrim);
    }
    if (s.spoiler) {
        const float t = 0.955f, z = f.z_at(t), y0 = f.top_at(t), y1 = y0 + 0.17f;
        for (float side : {-1.0f, 1.0f}) {
            add_beam(m, {side * (f.hw - 0.35f), y0 - 0.02f, z}, {side * (f.hw - 0.35f), y1, z},
                     {0.05f, 0.08f}, kTrim);
        }
        add_rounded_bar(m, {0, y1 + 0.02f, z + 0.02f}, {f.W - 0.16f, 0.045f, 0.26f}, 0.02f,
                        f.paint);
    }
    if (s.roof_rails) {
        for (float side : {-1.0f, 1.0f}) {
            add_beam(m, {side * (f.roof_hw - 0.1f), f.H - 0.04f, f.rf + 0.1f},
                     {side * (f.roof_hw - 0.1f), f.H, f.rf + 0.1f}, {0.04f, 0.04f}, kTrim);
            add_beam(m, {side * (f.roof_hw - 0.1f), f.H - 0.04f, f.rb - 0.1f},
                     {side * (f.roof_hw - 0.1f), f.H, f.rb - 0.1f}, {0.04f, 0.04f}, kTrim);
        }
    }
}

// A tyre with rounded shoulders round a five-spoke rim, on both faces: the same mesh serves the
// left and right wheels.
MeshData make_wheel(float r, float w) {
    MeshData m;
    const float hw = w * 0.5f;
    // The tyre's section, from the inner lip of one face over the tread to the other.
    const glm::vec2 section[] = {{-hw, 0.68f * r},    {-hw, 0.88f * r}, {-hw + 0.4f * hw, r},
                                 {hw - 0.4f * hw, r}, {hw, 0.88f * r},  {hw, 0.68f * r}};
    constexpr int kAround = 16;
    Loft tyre;
    tyre.closed = false;
    for (int k = 0; k <= kAround; ++k) {
        const float a = glm::two_pi<float>() * float(k % kAround) / float(kAround);
        std::vector<glm::vec3> ring;
        for (const glm::vec2& p : section)
            ring.push_back({p.x, p.y * std::cos(a), p.y * std::sin(a)});
        tyre.rings.push_back(std::move(ring));
    }
    add_loft(m, tyre, [](int, int, glm::vec3) { return kTyre; });
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (hw - 0.012f);
        const glm::vec3 n(side, 0, 0);
        // A silver disc with five dark openings between the spokes, which show the wheel turn.
        const std::uint32_t centre = add_vertex(m, {x, 0, 0}, n, {0.5f, 0.5f}, kRim);
        for (int k = 0; k <= kAround; ++k) {
            const float a = glm::two_pi<float>() * float(k) / float(kAround);
            add_vertex(m, {x, 0.7f * r * std::cos(a), 0.7f * r * std::sin(a)}, n, {0, 0}, kRim);
        }
        for (int k = 0; k < kAround; ++k) push_triangle(m, centre, centre + 1 + k, centre + 2 + k);
        for (int spoke = 0; spoke < 5; ++spoke) {
            const float a0 = glm::two_pi<float>() * (float(spoke) + 0.22f) / 5.0f;
            const float a1 = glm::two_pi<float>() * (float(spoke) + 0.78f) / 5.0f;
            const float am = 0.5f * (a0 + a1);
            const float xo = x + side * 0.002f;
            const auto p = [&](float rad, float a) {
                return glm::vec3(xo, rad * std::cos(a), rad * std::sin(a));
            };
            const glm::vec3 q[4] = {p(0.3f * r, am), p(0.6f * r, a0), p(0.62f * r, am),
                                    p(0.6f * r, a1)};
            add_flat_quad(m, q, {0, 0, 0}, kRimDark);
        }
        // Hub cap, standing 1 cm proud of the tyre's face.
        add_box(m, {side * (hw + 0.005f), 0, 0}, {0.01f, 0.16f * r, 0.16f * r}, kRim);
    }
    return m;
}

}  // namespace

CarMesh make_car_mesh(const CarLook& look) {
    const Frame f = frame_of(look);
    CarMesh car;
    car.body.vertices.reserve(2000);
    add_shell(car.body, f);
    add_arches(car.body, f);
    add_house(car.body, car.glass, f);
    add_ends(car, f);
    add_extras(car.body, f);
    car.wheel = make_wheel(f.r, f.ww);
    car.wheel_centres = f.wheels;
    car.wheel_radius = f.r;
    car.wheel_width = f.ww;
    car.size = {f.W, f.H, f.L};
    return car;
}

MeshData merge_car(const CarMesh& car) {
    MeshData m = car.body;
    append_mesh(m, car.glass, glm::mat4(1.0f));
    append_mesh(m, car.head_lamps, glm::mat4(1.0f), {1.0f, 0.97f, 0.85f, 1.0f});
    append_mesh(m, car.tail_lamps, glm::mat4(1.0f), {0.55f, 0.04f, 0.04f, 1.0f});
    append_mesh(m, car.reverse_lamps, glm::mat4(1.0f), {0.85f, 0.85f, 0.85f, 1.0f});
    for (const glm::vec3& c : car.wheel_centres) {
        append_mesh(m, car.wheel, glm::translate(glm::mat4(1.0f), c));
    }
    return m;
}

}  // namespace qv
