#include "platform/render/Meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace qv {

namespace {

constexpr float kMinSize = 0.001f;  // metres

float at_least(float v) {
    return std::isfinite(v) ? std::max(v, kMinSize) : kMinSize;
}

std::uint32_t add_vertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 colour) {
    m.vertices.push_back({p, n, uv, colour});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Appends a triangle wound counter-clockwise about its vertices' normals; a degenerate one (from
// a quad with two equal corners) is dropped.
void push_triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = m.vertices[a];
    const Vertex& vb = m.vertices[b];
    const Vertex& vc = m.vertices[c];
    const glm::vec3 n = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(n, n) < 1e-14f) return;
    if (glm::dot(n, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Flat quad with corners in cyclic order, facing away from `inside`. uv 0..1 from p[3] (0,0)
// to p[1] (1,1).
void add_flat_quad(MeshData& m, const glm::vec3 (&p)[4], glm::vec3 inside, glm::vec4 colour) {
    // Newell's normal also works when two corners coincide (a triangle).
    glm::vec3 n(0.0f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& a = p[i];
        const glm::vec3& b = p[(i + 1) % 4];
        n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                       (a.x - b.x) * (a.y + b.y));
    }
    if (glm::dot(n, n) < 1e-14f) return;
    n = glm::normalize(n);
    const glm::vec3 centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
    if (glm::dot(n, centre - inside) < 0.0f) n = -n;
    static constexpr glm::vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i < 4; ++i) add_vertex(m, p[i], n, kUv[i], colour);
    push_triangle(m, base, base + 1, base + 2);
    push_triangle(m, base, base + 2, base + 3);
}

// Six-sided solid with flat faces; corner i has +X when bit 0 is set, +Y for bit 1, +Z for bit 2.
void add_hexahedron(MeshData& m, const glm::vec3 (&c)[8], glm::vec4 colour) {
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    glm::vec3 inside(0.0f);
    for (const glm::vec3& p : c) inside += p * 0.125f;
    for (const auto& f : kFaces) {
        const glm::vec3 quad[4] = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
        add_flat_quad(m, quad, inside, colour);
    }
}

void add_box(MeshData& m, glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
    const glm::vec3 h = size * 0.5f;
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        c[i] = centre + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    }
    add_hexahedron(m, c, colour);
}

// Square-section bar from a to b, `thickness` across in X and Z.
void add_beam(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec2 thickness, glm::vec4 colour) {
    const float tx = thickness.x * 0.5f, tz = thickness.y * 0.5f;
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 off((i & 1) ? tx : -tx, 0.0f, (i & 4) ? tz : -tz);
        c[i] = ((i & 2) ? b : a) + off;
    }
    add_hexahedron(m, c, colour);
}

}  // namespace

MeshData make_box(glm::vec3 size) {
    const glm::vec3 h(at_least(size.x) * 0.5f, at_least(size.y) * 0.5f, at_least(size.z) * 0.5f);
    struct Face {
        glm::vec3 n, right, up;  // right x up == n, so right-then-up runs counter-clockwise
    };
    static constexpr Face kFaces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    MeshData m;
    m.vertices.reserve(24);
    m.indices.reserve(36);
    for (const Face& f : kFaces) {
        const glm::vec3 c = f.n * h, r = f.right * h, u = f.up * h;
        const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
        add_vertex(m, c - r - u, f.n, {0, 1}, glm::vec4(1.0f));
        add_vertex(m, c + r - u, f.n, {1, 1}, glm::vec4(1.0f));
        add_vertex(m, c + r + u, f.n, {1, 0}, glm::vec4(1.0f));
        add_vertex(m, c - r + u, f.n, {0, 0}, glm::vec4(1.0f));
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

MeshData make_cylinder(float radius, float height, int segments) {
    radius = at_least(radius);
    const float hy = at_least(height) * 0.5f;
    segments = std::clamp(segments, 3, 256);
    MeshData m;
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    // Side: a ring of segments + 1 columns so the seam gets its own uv.
    for (int i = 0; i <= segments; ++i) {
        const float a = step * static_cast<float>(i);
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        add_vertex(m, n * radius + glm::vec3(0, hy, 0), n, {u, 0.0f}, glm::vec4(1.0f));
        add_vertex(m, n * radius - glm::vec3(0, hy, 0), n, {u, 1.0f}, glm::vec4(1.0f));
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t t0 = 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
        push_triangle(m, t0, b0, b1);
        push_triangle(m, t0, b1, t1);
    }
    for (float side : {1.0f, -1.0f}) {
        const glm::vec3 n(0.0f, side, 0.0f);
        const std::uint32_t centre = add_vertex(m, n * hy, n, {0.5f, 0.5f}, glm::vec4(1.0f));
        for (int i = 0; i <= segments; ++i) {
            const float a = step * static_cast<float>(i);
            const glm::vec2 d(std::cos(a), std::sin(a));
            add_vertex(m, glm::vec3(d.x * radius, side * hy, d.y * radius), n, d * 0.5f + 0.5f,
                       glm::vec4(1.0f));
        }
        for (int i = 0; i < segments; ++i) push_triangle(m, centre, centre + 1 + i, centre + 2 + i);
    }
    return m;
}

MeshData make_plane(glm::vec2 size, glm::vec2 uv_repeat) {
    const float hx = at_least(size.x) * 0.5f, hz = at_least(size.y) * 0.5f;
    const glm::vec3 up(0, 1, 0);
    MeshData m;
    add_vertex(m, {-hx, 0, -hz}, up, {0, 0}, glm::vec4(1.0f));
    add_vertex(m, {hx, 0, -hz}, up, {uv_repeat.x, 0}, glm::vec4(1.0f));
    add_vertex(m, {hx, 0, hz}, up, uv_repeat, glm::vec4(1.0f));
    add_vertex(m, {-hx, 0, hz}, up, {0, uv_repeat.y}, glm::vec4(1.0f));
    push_triangle(m, 0, 1, 2);
    push_triangle(m, 0, 2, 3);
    return m;
}

MeshData make_ramp(float width, float length, float height) {
    const float hx = at_least(width) * 0.5f, hz = at_least(length) * 0.5f;
    const float h = at_least(height);
    // The top corners at the low end (+Z) sit on the ground, so that face collapses and the sides
    // become triangles.
    const glm::vec3 c[8] = {{-hx, 0, -hz}, {hx, 0, -hz}, {-hx, h, -hz}, {hx, h, -hz},
                            {-hx, 0, hz},  {hx, 0, hz},  {-hx, 0, hz},  {hx, 0, hz}};
    MeshData m;
    add_hexahedron(m, c, glm::vec4(1.0f));
    return m;
}

void append_mesh(MeshData& into, const MeshData& part, const glm::mat4& transform,
                 glm::vec4 colour) {
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const std::uint32_t base = static_cast<std::uint32_t>(into.vertices.size());
    into.vertices.reserve(into.vertices.size() + part.vertices.size());
    for (const Vertex& v : part.vertices) {
        Vertex out = v;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normal_matrix * v.normal;
        out.normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : v.normal;
        out.colour = v.colour * colour;
        into.vertices.push_back(out);
    }
    into.indices.reserve(into.indices.size() + part.indices.size());
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        // A mirroring transform turns the winding around; undo that.
        const std::uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        if (mirrored) {
            into.indices.insert(into.indices.end(), {base + a, base + c, base + b});
        } else {
            into.indices.insert(into.indices.end(), {base + a, base + b, base + c});
        }
    }
}

// ---- cars ----

namespace {

// A style's shape. Fractions along the car run 0 at the front bumper to 1 at the rear one;
// heights are fractions of the car's height.
struct CarShape {
    float length, width, height;    // usual size, metres
    float clearance;                // underside of the body
    float belt;                     // top of the lower body, bottom of the side windows
    float nose;                     // how far the hood's front edge sits below the belt
    float tail;                     // how far the boot's rear edge sits below the belt
    float cabin_front, cabin_back;  // cabin at the belt
    float roof_front, roof_back;    // cabin at the roof
    float axle_front, axle_rear;    // wheel hubs
    float wheel_radius;             // metres at the usual size
    float wheel_width;              // metres
    bool bed, spoiler, roof_rails, panel_sides;
};

const CarShape& shape_of(CarStyle style) {
    // clang-format off
    static constexpr CarShape kShapes[] = {
        // hatchback: short, tall rear hatch
        {3.9f, 1.75f, 1.50f, 0.11f, 0.57f, 0.12f, 0.05f, 0.30f, 0.97f, 0.47f, 0.93f, 0.16f, 0.84f, 0.31f, 0.20f, false, false, false, false},
        // sedan: three boxes, long boot
        {4.6f, 1.80f, 1.42f, 0.12f, 0.55f, 0.10f, 0.04f, 0.29f, 0.77f, 0.43f, 0.66f, 0.17f, 0.80f, 0.32f, 0.21f, false, false, false, false},
        // pickup: cab in front of an open bed, big wheels
        {5.3f, 1.95f, 1.85f, 0.17f, 0.55f, 0.06f, 0.00f, 0.29f, 0.56f, 0.36f, 0.55f, 0.17f, 0.79f, 0.40f, 0.26f, true, false, false, false},
        // sports: low, long hood, small cabin set back, rear wing
        {4.4f, 1.90f, 1.18f, 0.09f, 0.54f, 0.08f, 0.04f, 0.36f, 0.80f, 0.54f, 0.72f, 0.18f, 0.81f, 0.30f, 0.27f, false, true, false, false},
        // van: tall box, short nose, closed rear sides
        {4.9f, 1.95f, 2.05f, 0.10f, 0.45f, 0.10f, 0.00f, 0.13f, 0.99f, 0.24f, 0.985f, 0.15f, 0.82f, 0.34f, 0.22f, false, false, false, true},
        // suv: tall, high off the ground, roof rails
        {4.7f, 1.95f, 1.75f, 0.16f, 0.55f, 0.07f, 0.02f, 0.27f, 0.96f, 0.37f, 0.93f, 0.17f, 0.80f, 0.39f, 0.25f, false, false, true, false},
        // micro: tiny city car, nearly all cabin
        {2.8f, 1.60f, 1.55f, 0.10f, 0.52f, 0.12f, 0.04f, 0.20f, 0.98f, 0.38f, 0.95f, 0.15f, 0.85f, 0.27f, 0.17f, false, false, false, false},
    };
    // clang-format on
    const auto i = static_cast<std::size_t>(style);
    return kShapes[i < std::size(kShapes) ? i : 1];
}

const glm::vec4 kGlass{0.08f, 0.11f, 0.16f, 1.0f};
const glm::vec4 kTyre{0.05f, 0.05f, 0.05f, 1.0f};
const glm::vec4 kHub{0.72f, 0.72f, 0.75f, 1.0f};
const glm::vec4 kTrim{0.10f, 0.10f, 0.11f, 1.0f};
const glm::vec4 kBumper{0.15f, 0.15f, 0.16f, 1.0f};
const glm::vec4 kHeadlight{1.0f, 0.97f, 0.85f, 1.0f};
const glm::vec4 kTaillight{0.85f, 0.06f, 0.05f, 1.0f};

}  // namespace

CarMesh make_car_mesh(const CarLook& look) {
    const CarShape& s = shape_of(look.style);
    const auto pick = [](float given, float usual) {
        return (std::isfinite(given) && given > 0.0f) ? std::max(given, 0.1f) : usual;
    };
    const float L = pick(look.length, s.length);
    const float W = pick(look.width, s.width);
    const float H = pick(look.height, s.height);
    const glm::vec4 paint = look.body_colour;

    const auto z_at = [&](float t) { return -L * 0.5f + t * L; };
    const float clearance = s.clearance * H;
    const float belt = s.belt * H;
    const float nose_y = belt - s.nose * H;
    const float tail_y = belt - s.tail * H;
    const float roof_t = 0.06f;  // metres
    const float glass_top = H - roof_t;
    const float hw = W * 0.5f;
    const float cabin_hw = hw - 0.05f;           // cabin half width at the belt
    const float roof_hw = cabin_hw - 0.11f * W;  // and at the roof
    const float zf = z_at(s.cabin_front), zb = z_at(s.cabin_back);
    const float rf = z_at(s.roof_front), rb = z_at(s.roof_back);

    // Height of the lower body's top at fraction t (hood slope, flat middle, boot slope).
    const auto body_top = [&](float t) {
        if (t < s.cabin_front) return nose_y + (belt - nose_y) * (t / s.cabin_front);
        if (t > s.cabin_back) {
            return belt + (tail_y - belt) * ((t - s.cabin_back) / (1.0f - s.cabin_back));
        }
        return belt;
    };

    // Wheels stay below the body's top where they sit, so no tyre shows through the hood.
    const float size_scale = std::min(H / s.height, L / s.length);
    float r = s.wheel_radius * size_scale;
    r = std::min(r, (body_top(s.axle_front) - 0.03f) * 0.5f);
    r = std::min(r, (body_top(s.axle_rear) - 0.03f) * 0.5f);
    r = std::max(pick(look.wheel_radius, r), 0.05f);
    const float ww = std::min(s.wheel_width * W / s.width, W * 0.3f);

    CarMesh car;
    MeshData& m = car.body;
    m.vertices.reserve(600);
    m.indices.reserve(1000);

    // Lower body in three pieces so the hood and boot can slope into the flat middle.
    {
        const float front_inset = 0.06f;  // rounds the top of the nose back a little
        const float segs[4][2] = {
            {0.0f, nose_y}, {s.cabin_front, belt}, {s.cabin_back, belt}, {1.0f, tail_y}};
        for (int i = 0; i < 3; ++i) {
            const float z0 = z_at(segs[i][0]), z1 = z_at(segs[i + 1][0]);
            const float y0 = segs[i][1], y1 = segs[i + 1][1];
            if (z1 - z0 < 1e-3f) continue;
            const float top_z0 = (i == 0) ? z0 + front_inset : z0;
            const float top_z1 = (i == 2) ? z1 - front_inset * 0.5f : z1;
            const glm::vec3 c[8] = {{-hw, clearance, z0}, {hw, clearance, z0},  {-hw, y0, top_z0},
                                    {hw, y0, top_z0},     {-hw, clearance, z1}, {hw, clearance, z1},
                                    {-hw, y1, top_z1},    {hw, y1, top_z1}};
            add_hexahedron(m, c, paint);
        }
    }

    // Cabin: dark glass all round, split into windows by body-coloured pillars under the roof.
    {
        const glm::vec3 c[8] = {{-cabin_hw, belt, zf},     {cabin_hw, belt, zf},
                                {-roof_hw, glass_top, rf}, {roof_hw, glass_top, rf},
                                {-cabin_hw, belt, zb},     {cabin_hw, belt, zb},
                                {-roof_hw, glass_top, rb}, {roof_hw, glass_top, rb}};
        add_hexahedron(m, c, kGlass);
        const float e = 0.015f;  // pillars stand just proud of the glass
        const glm::vec3 roof[8] = {
            {-roof_hw - e, glass_top, rf - e}, {roof_hw + e, glass_top, rf - e},
            {-roof_hw - e, H, rf - e},         {roof_hw + e, H, rf - e},
            {-roof_hw - e, glass_top, rb + e}, {roof_hw + e, glass_top, rb + e},
            {-roof_hw - e, H, rb + e},         {roof_hw + e, H, rb + e}};
        add_hexahedron(m, roof, paint);
        const glm::vec2 pillar(0.07f, 0.08f);
        for (float side : {-1.0f, 1.0f}) {
            const float xb = side * (cabin_hw - 0.02f), xt = side * (roof_hw - 0.02f);
            add_beam(m, {xb, belt, zf + 0.03f}, {xt, glass_top, rf + 0.03f}, pillar, paint);
            add_beam(m, {xb, belt, zb - 0.03f}, {xt, glass_top, rb - 0.03f}, pillar, paint);
            // B pillar, halfway along the side windows.
            const float zm = (std::max(zf, rf) + std::min(zb, rb)) * 0.5f;
            add_beam(m, {side * (cabin_hw + e - 0.03f), belt, zm},
                     {side * (roof_hw + e - 0.03f), glass_top, zm}, {0.07f, 0.09f}, paint);
            if (s.panel_sides) {
                // Closed load area: paint over the rear half of the side glass.
                const float z0 = zm + 0.05f, z1 = std::min(zb, rb) - 0.04f;
                glm::vec3 p[8];
                for (int i = 0; i < 8; ++i) {
                    const bool top = (i & 2) != 0;
                    const float glass_x = top ? roof_hw : cabin_hw;
                    const float x = (i & 1) ? glass_x + e : glass_x - 0.02f;  // outer, inner
                    p[i] = {side * x, top ? glass_top : belt, (i & 4) ? z1 : z0};
                }
                add_hexahedron(m, p, paint);
            }
            // Mirror at the foot of the windscreen.
            add_box(m, {side * (hw - 0.07f), belt + 0.07f, zf + 0.18f}, {0.14f, 0.1f, 0.07f},
                    paint);
        }
    }

    // Bumpers, lights and grille.
    {
        const float bh = std::min(0.18f, 0.13f * H);
        const float by = clearance + bh * 0.5f - 0.02f;
        add_box(m, {0, by, -L * 0.5f + 0.08f}, {W, bh, 0.16f}, kBumper);
        add_box(m, {0, by, L * 0.5f - 0.08f}, {W, bh, 0.16f}, kBumper);
        const float lw = 0.26f * W / 1.8f, lh = std::min(0.11f, 0.3f * (nose_y - clearance - bh));
        const float front_y = (clearance + bh + nose_y) * 0.5f;
        const float rear_y = (clearance + bh + tail_y) * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (hw - 0.08f - lw * 0.5f);
            add_box(m, {x, front_y, -L * 0.5f + 0.025f}, {lw, lh, 0.05f}, kHeadlight);
            add_box(m, {x, rear_y, L * 0.5f - 0.025f}, {lw, lh * 1.2f, 0.05f}, kTaillight);
        }
        add_box(m, {0, front_y, -L * 0.5f + 0.02f}, {W * 0.34f, lh * 0.9f, 0.04f}, kTrim);
    }

    if (s.bed) {
        // Open load bed behind the cab: side walls, front wall and tailgate.
        const float wall_h = 0.22f * H, wall = 0.07f;
        const float z0 = zb + 0.08f, z1 = L * 0.5f;
        const float yc = tail_y + wall_h * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            add_box(m, {side * (hw - wall * 0.5f), yc, (z0 + z1) * 0.5f}, {wall, wall_h, z1 - z0},
                    paint);
        }
        add_box(m, {0, yc, z0 + wall * 0.5f}, {W, wall_h, wall}, paint);
        add_box(m, {0, yc, z1 - wall * 0.5f}, {W, wall_h, wall}, paint);
        add_box(m, {0, tail_y + 0.005f, (z0 + z1) * 0.5f},
                {W - 2 * wall, 0.01f, z1 - z0 - 2 * wall}, kTrim);
    }
    if (s.spoiler) {
        const float z = z_at(0.95f), y0 = body_top(0.95f), y1 = y0 + 0.2f;
        for (float side : {-1.0f, 1.0f}) {
            add_beam(m, {side * (hw - 0.3f), y0 - 0.02f, z}, {side * (hw - 0.3f), y1, z},
                     {0.05f, 0.08f}, kTrim);
        }
        add_box(m, {0, y1 + 0.02f, z + 0.02f}, {W - 0.1f, 0.04f, 0.26f}, paint);
    }
    if (s.roof_rails) {
        for (float side : {-1.0f, 1.0f}) {
            add_box(m, {side * (roof_hw - 0.1f), H + 0.005f, (rf + rb) * 0.5f},
                    {0.05f, 0.03f, (rb - rf) * 0.9f}, kTrim);
        }
    }
    if (look.stripe_colour.a > 0.0f) {
        const float sw = 0.13f * W / 1.8f, gap = 0.09f * W / 1.8f, t = 0.012f;
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (gap + sw * 0.5f);
            const auto strip = [&](glm::vec3 a, glm::vec3 b) {
                const glm::vec3 c[8] = {
                    {x - sw * 0.5f, a.y, a.z},     {x + sw * 0.5f, a.y, a.z},
                    {x - sw * 0.5f, a.y + t, a.z}, {x + sw * 0.5f, a.y + t, a.z},
                    {x - sw * 0.5f, b.y, b.z},     {x + sw * 0.5f, b.y, b.z},
                    {x - sw * 0.5f, b.y + t, b.z}, {x + sw * 0.5f, b.y + t, b.z}};
                add_hexahedron(m, c, look.stripe_colour);
            };
            strip({0, nose_y, -L * 0.5f + 0.07f}, {0, belt, zf});
            strip({0, H, rf}, {0, H, rb});
            if (zb < L * 0.5f - 0.05f) strip({0, belt, zb}, {0, tail_y, L * 0.5f - 0.04f});
        }
    }

    // One wheel: tyre with a light hub cap showing on both faces.
    {
        const glm::mat4 axle_x = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), {0, 0, 1});
        append_mesh(car.wheel, make_cylinder(r, ww, 18), axle_x, kTyre);
        append_mesh(car.wheel, make_cylinder(r * 0.55f, ww + 0.02f, 12), axle_x, kHub);
    }
    const float wx = pick(look.track_width, 2.0f * (hw - ww * 0.5f + 0.03f)) * 0.5f;
    const float zf_axle = -pick(look.front_axle, -z_at(s.axle_front));
    const float zr_axle = pick(look.rear_axle, z_at(s.axle_rear));
    car.wheel_centres = {glm::vec3(-wx, r, zf_axle), glm::vec3(wx, r, zf_axle),
                         glm::vec3(-wx, r, zr_axle), glm::vec3(wx, r, zr_axle)};
    car.wheel_radius = r;
    car.wheel_width = ww;
    car.size = {W, H, L};
    return car;
}

MeshData merge_car(const CarMesh& car) {
    MeshData m = car.body;
    for (const glm::vec3& c : car.wheel_centres) {
        append_mesh(m, car.wheel, glm::translate(glm::mat4(1.0f), c));
    }
    return m;
}

}  // namespace qv
