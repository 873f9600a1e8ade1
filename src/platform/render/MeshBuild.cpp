/*
 * Grows a mesh by appending vertices and indices to the one passed in, so calls in a row assemble
 * one shape from several parts. Boxes and beams work out eight corners and go through the
 * hexahedron to flat quads, each with four vertices of its own, which keeps their edges hard. The
 * rounded bar goes through the loft instead, which sums quad normals over the whole grid first and
 * then emits vertices and triangles with those smoothed normals. Winding is settled from normals
 * as triangles are added, so callers need not order corners clockwise or counter-clockwise.
 */
#include "platform/render/MeshBuild.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv::mesh_build {

std::uint32_t add_vertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 colour) {
    m.vertices.push_back({p, n, uv, colour});
    // The push above may move the vertex storage, so callers hold on to this index rather than to
    // a reference.
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

void push_triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = m.vertices[a];
    const Vertex& vb = m.vertices[b];
    const Vertex& vc = m.vertices[c];
    const glm::vec3 n = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the area, so this drops triangles under about 5e-8
    // square metres. Their vertices stay in the mesh, unused.
    if (glm::dot(n, n) < 1e-14f) return;
    // The vertex normals must be set before this call: their sum decides which side is the front,
    // and swapping two corners turns the triangle round.
    if (glm::dot(n, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void add_flat_quad(MeshData& m, const glm::vec3 (&p)[4], glm::vec3 inside, glm::vec4 colour) {
    // Newell's normal also works when two corners coincide (a triangle).
    glm::vec3 n(0.0f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& a = p[i];
        const glm::vec3& b = p[(i + 1) % 4];
        n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                       (a.x - b.x) * (a.y + b.y));
    }
    // All corners on one line or in one point: returning here adds no vertices and avoids
    // normalising a zero vector.
    if (glm::dot(n, n) < 1e-14f) return;
    n = glm::normalize(n);
    const glm::vec3 centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
    // The direction follows from `inside`, so the corners may run either way round.
    if (glm::dot(n, centre - inside) < 0.0f) n = -n;
    static constexpr glm::vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i < 4; ++i) add_vertex(m, p[i], n, kUv[i], colour);
    // Split along the diagonal from p[0] to p[2]. When p[2] equals p[3] the second triangle has no
    // area and push_triangle drops it, leaving the first.
    push_triangle(m, base, base + 1, base + 2);
    push_triangle(m, base, base + 2, base + 3);
}

void add_hexahedron(MeshData& m, const glm::vec3 (&c)[8], glm::vec4 colour) {
    // Corner numbers per face in cyclic order, as -X, +X, -Y, +Y, -Z, +Z; each row holds the four
    // corners that agree in one bit. A row out of cyclic order would give a crossed quad.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    glm::vec3 inside(0.0f);
    // The mean of the corners stands in for the interior, which holds for convex solids.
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
        // For example i = 5 (bits 0 and 2) gives +X, -Y, +Z, the numbering add_hexahedron expects.
        c[i] = centre + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    }
    add_hexahedron(m, c, colour);
}

void add_beam(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec2 thickness, glm::vec4 colour) {
    const float tx = thickness.x * 0.5f, tz = thickness.y * 0.5f;
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Bit 1 picks the end, not an offset: the section lies in the horizontal plane, so a
        // slanted beam has level ends and its two ends must differ in height to enclose a volume.
        const glm::vec3 off((i & 1) ? tx : -tx, 0.0f, (i & 4) ? tz : -tz);
        c[i] = ((i & 2) ? b : a) + off;
    }
    add_hexahedron(m, c, colour);
}

void add_rounded_bar(MeshData& m, glm::vec3 centre, glm::vec3 size, float radius,
                     glm::vec4 colour) {
    const glm::vec3 h = size * 0.5f;
    // A larger radius would push the corner centres past each other and fold the section over
    // itself.
    const float r = std::clamp(radius, 0.0f, std::min(h.y, h.z));
    // A rounded rectangle in the YZ plane, three steps per corner, swept along X.
    std::vector<glm::vec2> section;
    const glm::vec2 corners[4] = {
        {h.y - r, h.z - r}, {-(h.y - r), h.z - r}, {-(h.y - r), -(h.z - r)}, {h.y - r, -(h.z - r)}};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= 2; ++k) {
            // Corner c covers the quarter turn from c * 90 degrees in steps of 45, so c = 1 gives
            // 90, 135 and 180. The straight sides come from the loft joining one corner's last
            // point to the next corner's first.
            const float a = (static_cast<float>(c) + static_cast<float>(k) / 2.0f) * 1.5707963f;
            section.push_back(corners[c] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    Loft loft;
    loft.cap_first = loft.cap_last = true;
    loft.cap_colour = colour;
    for (float x : {-h.x, h.x}) {
        std::vector<glm::vec3> ring;
        for (const glm::vec2& p : section) ring.push_back(centre + glm::vec3(x, p.x, p.y));
        loft.rings.push_back(std::move(ring));
    }
    add_loft(m, loft, [colour](int, int, glm::vec3) { return colour; });
}

namespace {

glm::vec3 centroid(const std::vector<glm::vec3>& ring) {
    glm::vec3 c(0.0f);
    for (const glm::vec3& p : ring) c += p;
    return ring.empty() ? c : c / static_cast<float>(ring.size());
}

// The cap gets its own vertices with one flat normal, as sharing the skin's smoothed ones would
// blur the edge. `away_from` is a point on the solid's side of the ring.
void add_cap(MeshData& m, const std::vector<glm::vec3>& ring, glm::vec3 away_from,
             glm::vec4 colour) {
    if (ring.size() < 3) return;
    const glm::vec3 c = centroid(ring);
    glm::vec3 n(0.0f);
    for (std::size_t j = 0; j < ring.size(); ++j) {
        n += glm::cross(ring[j] - c, ring[(j + 1) % ring.size()] - c);
    }
    if (glm::dot(n, n) < 1e-14f) return;
    n = glm::normalize(n);
    if (glm::dot(n, c - away_from) < 0.0f) n = -n;
    const std::uint32_t centre = add_vertex(m, c, n, {0.5f, 0.5f}, colour);
    for (const glm::vec3& p : ring) add_vertex(m, p, n, {0.5f, 0.5f}, colour);
    const auto count = static_cast<std::uint32_t>(ring.size());
    for (std::uint32_t j = 0; j < count; ++j) {
        // The modulo joins the last ring point back to the first; vertex `centre` is followed
        // directly by the ring's points.
        push_triangle(m, centre, centre + 1 + j, centre + 1 + (j + 1) % count);
    }
}

}  // namespace

void add_loft(MeshData& m, const Loft& loft,
              const std::function<glm::vec4(int ring, int point, glm::vec3 at)>& colour) {
    const int rings = static_cast<int>(loft.rings.size());
    if (rings < 2) return;
    const int points = static_cast<int>(loft.rings[0].size());
    for (const auto& r : loft.rings) {
        if (static_cast<int>(r.size()) != points) return;  // rings must match point for point
    }
    const int segments = loft.closed ? points : points - 1;
    if (segments < 1) return;
    const auto at = [&](int i, int j) -> const glm::vec3& {
        // Wraps j = points to the first point for a closed loft; an open one stops at points - 1.
        return loft.rings[static_cast<std::size_t>(i)][static_cast<std::size_t>(j % points)];
    };
    std::vector<glm::vec3> centres;
    for (const auto& r : loft.rings) centres.push_back(centroid(r));

    // Area-weighted normals of the quads, each facing away from its rings' centre, summed at
    // their corners.
    std::vector<glm::vec3> normals(static_cast<std::size_t>(rings * points), glm::vec3(0.0f));
    const auto quad_normal = [&](int i, int j) {
        const glm::vec3 &a = at(i, j), &b = at(i + 1, j), &c = at(i + 1, j + 1), &d = at(i, j + 1);
        // The cross product of the diagonals is twice the quad's area and also works when two
        // corners coincide. It stays unnormalised so that bigger quads weigh more in the sums
        // below.
        glm::vec3 n = glm::cross(c - a, d - b);
        const glm::vec3 mid = (a + b + c + d) * 0.25f;
        if (glm::dot(n, mid - 0.5f * (centres[i] + centres[i + 1])) < 0.0f) n = -n;
        return n;
    };
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // Quads whose colour later leaves them out are counted too, so two meshes made from
            // the same loft have equal normals where they meet.
            const glm::vec3 n = quad_normal(i, j);
            for (auto [ii, jj] : {std::pair{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}) {
                normals[static_cast<std::size_t>(ii * points + jj % points)] += n;
            }
        }
    }
    for (glm::vec3& n : normals) {
        // Points touched just by collapsed quads have no direction of their own; any unit vector
        // serves, and this avoids dividing by zero.
        n = glm::dot(n, n) > 1e-20f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    // Quads of one colour share their corners: a shell mostly of paint costs about one vertex
    // per grid point.
    struct Shared {
        glm::vec4 colour;
        std::uint32_t index;
    };
    std::vector<std::vector<Shared>> shared(normals.size());
    const auto corner = [&](int ii, int jj, glm::vec4 c, glm::vec2 uv) {
        const std::size_t g = static_cast<std::size_t>(ii * points + jj % points);
        // At most four quads meet at a grid point, so a linear search is enough. Colours must
        // match exactly, and a shared vertex keeps the uv of the first quad that asked for it.
        for (const Shared& sh : shared[g]) {
            if (sh.colour == c) return sh.index;
        }
        const std::uint32_t index = add_vertex(m, at(ii, jj), normals[g], uv, c);
        shared[g].push_back({c, index});
        return index;
    };
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const glm::vec3 mid = (at(i, j) + at(i + 1, j + 1)) * 0.5f;
            const glm::vec4 c = colour(i, j, mid);
            if (c.a < 0.0f) continue;  // left to another mesh
            const std::uint32_t q[4] = {corner(i, j, c, {0, 1}), corner(i + 1, j, c, {1, 1}),
                                        corner(i + 1, j + 1, c, {1, 0}),
                                        corner(i, j + 1, c, {0, 0})};
            // Each triangle winds about the quad's own outward normal, not the smoothed ones,
            // so a sharply bent quad still faces the right way.
            const glm::vec3 n = quad_normal(i, j);
            // The bindings are copies, so the swap below affects one triangle and leaves q alone.
            for (auto [a, b, d] : {std::array<int, 3>{0, 1, 2}, {0, 2, 3}}) {
                const glm::vec3& pa = m.vertices[q[a]].position;
                const glm::vec3 e =
                    glm::cross(m.vertices[q[b]].position - pa, m.vertices[q[d]].position - pa);
                if (glm::dot(e, e) < 1e-14f) continue;
                if (glm::dot(e, n) < 0.0f) std::swap(b, d);
                m.indices.insert(m.indices.end(), {q[a], q[b], q[d]});
            }
        }
    }
    // The neighbouring ring's centre tells which way is into the solid. Caps do not ask the colour
    // function, so of two meshes made from one loft just one should set these flags.
    if (loft.cap_first) add_cap(m, loft.rings.front(), centres[1], loft.cap_colour);
    if (loft.cap_last) add_cap(m, loft.rings.back(), centres[rings - 2], loft.cap_colour);
}

}  // namespace qv::mesh_build
