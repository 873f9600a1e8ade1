/*
 * Checks generated meshes by geometry rather than by stored vertex lists: size from the bounding
 * box, closedness and facing from the enclosed volume, winding from the normals. The helpers come
 * first, and the shape and car tests pass their meshes through expect_well_formed before or
 * alongside their own measurements. That helper leans on validate_mesh, whose error texts have a
 * test of their own. Units are metres, with y up, the ground at y = 0 and forward along -Z.
 */
#include "platform/render/Meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <string>
#include <vector>

namespace qv {
namespace {

struct Bounds {
    // Starts inside out so that the first vertex sets both corners; a mesh without vertices keeps
    // lo above hi.
    glm::vec3 lo{1e9f}, hi{-1e9f};
};

Bounds bounds_of(const MeshData& m) {
    Bounds b;
    for (const Vertex& v : m.vertices) {
        b.lo = glm::min(b.lo, v.position);
        b.hi = glm::max(b.hi, v.position);
    }
    return b;
}

// Volume enclosed by the triangles (divergence theorem). Positive only when the surface is
// closed and every triangle is wound counter-clockwise seen from outside.
float signed_volume(const MeshData& m) {
    // Each triangle and the origin span a tetrahedron of signed volume a·(b×c)/6. On a closed
    // surface the parts outside the shape cancel, so the mesh need not be centred on or contain
    // the origin. The sum is kept in double because large terms of opposite sign may cancel.
    double v = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3& a = m.vertices[m.indices[i]].position;
        const glm::vec3& b = m.vertices[m.indices[i + 1]].position;
        const glm::vec3& c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Every triangle's winding must agree with its vertex normals, or back-face culling hides it.
void expect_well_formed(const MeshData& m, const std::string& what) {
    SCOPED_TRACE(what);
    // Runs first because the loops below index vertices unchecked and read whole triples. A failed
    // ASSERT leaves this helper only; the calling test carries on.
    ASSERT_EQ(validate_mesh(m), "");
    for (const Vertex& v : m.vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    int wrong = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product points to the side from which the triangle looks counter-clockwise, so
        // it must lie within 90 degrees of the summed normals. Zero counts as wrong too, which
        // catches triangles without area.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
}

TEST(Meshes, PrimitivesAreClosedWithTheSizeAsked) {
    // The cylinder is a 16-sided prism, so its end is 16 triangles of r²·sin(2π/16)/2, with r² =
    // 0.25. That gives about 0.765 against 0.785 for a true circle, a gap far wider than the 0.1%
    // tolerance below.
    const float polygon_area_16 = 0.5f * 16 * std::sin(glm::two_pi<float>() / 16) * 0.25f;
    struct Case {
        const char* name;
        MeshData mesh;
        glm::vec3 lo, hi;
        float volume;  // 0: open surface, not checked
    };
    const Case cases[] = {
        {"box 2x3x4", make_box({2, 3, 4}), {-1, -1.5f, -2}, {1, 1.5f, 2}, 24.0f},
        {"cylinder r0.5 h2",
         make_cylinder(0.5f, 2.0f, 16),
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         polygon_area_16 * 2.0f},
        {"plane 10x20", make_plane({10, 20}, {2, 4}), {-5, 0, -10}, {5, 0, 10}, 0.0f},
        // A wedge holds half the box around it.
        {"ramp 3x5x1", make_ramp(3, 5, 1), {-1.5f, 0, -2.5f}, {1.5f, 1, 2.5f}, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_well_formed(c.mesh, c.name);
        const Bounds b = bounds_of(c.mesh);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.lo[k], c.lo[k], 1e-4f);
            EXPECT_NEAR(b.hi[k], c.hi[k], 1e-4f);
        }
        if (c.volume > 0.0f) {
            EXPECT_NEAR(signed_volume(c.mesh), c.volume, c.volume * 1e-3f);
        }
    }
}

TEST(Meshes, PlaneFacesUpAndRampRisesTowardsForward) {
    const MeshData plane = make_plane({4, 4}, {3, 5});
    for (const Vertex& v : plane.vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(bounds_of(plane).hi.y, 0.0f);
    float max_u = 0, max_v = 0;
    for (const Vertex& v : plane.vertices)
        max_u = std::max(max_u, v.uv.x), max_v = std::max(max_v, v.uv.y);
    EXPECT_FLOAT_EQ(max_u, 3.0f);
    EXPECT_FLOAT_EQ(max_v, 5.0f);

    // Forward is -Z: the high edge is there and the low edge lies on the ground.
    for (const Vertex& v : make_ramp(2, 4, 1).vertices) {
        // A length of 4 puts the ends at z = 2 and z = -2; the thresholds pick out the vertices on
        // each edge with a little slack for rounding.
        if (v.position.z > 1.99f) {
            EXPECT_NEAR(v.position.y, 0.0f, 1e-6f);
        }
        if (v.position.y > 0.99f) {
            EXPECT_NEAR(v.position.z, -2.0f, 1e-6f);
        }
    }
}

TEST(Meshes, BadSizesStillGiveADrawableMesh) {
    const float nan = std::nanf("");
    // Zero, negative and NaN sizes must each be replaced by something positive: a flat box would
    // have triangles without area, which the winding check counts as wrong.
    expect_well_formed(make_box({0, -1, nan}), "box of nonsense");
    expect_well_formed(make_cylinder(-1, 0, 1), "cylinder of nonsense");
    expect_well_formed(make_ramp(nan, 0, -3), "ramp of nonsense");
    // A huge segment count gives as many vertices as 256 does, so the count is capped and cannot
    // blow up the mesh.
    EXPECT_EQ(make_cylinder(1, 1, 100000).vertices.size(),
              make_cylinder(1, 1, 256).vertices.size());
}

TEST(Meshes, AppendMeshKeepsWindingUnderAMirror) {
    MeshData m;
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    // The shift applies first, then the mirror: x from 4.5 to 5.5 becomes -5.5 to -4.5. A mirror
    // reverses the winding, so append_mesh has to swap it back; otherwise the volume would come
    // out as -6.
    append_mesh(m, make_box({1, 2, 3}), glm::translate(mirror, glm::vec3(5, 0, 0)),
                glm::vec4(0.5f));
    expect_well_formed(m, "mirrored box");
    EXPECT_NEAR(signed_volume(m), 6.0f, 1e-3f);
    EXPECT_NEAR(bounds_of(m).lo.x, -5.5f, 1e-5f);
    EXPECT_EQ(m.vertices[0].colour, glm::vec4(0.5f));
}

TEST(Meshes, ValidateMeshNamesTheFault) {
    MeshData m = make_box({1, 1, 1});
    // Each fault goes into a fresh box, so that an earlier one cannot be the one reported. The
    // value 99 is out of range only while a box has fewer than 100 vertices.
    m.indices[7] = 99;
    EXPECT_NE(validate_mesh(m).find("index 7"), std::string::npos) << validate_mesh(m);
    m = make_box({1, 1, 1});
    m.indices.pop_back();
    EXPECT_NE(validate_mesh(m).find("multiple of 3"), std::string::npos);
    m = make_box({1, 1, 1});
    m.vertices[3].normal.x = std::nanf("");
    EXPECT_NE(validate_mesh(m).find("vertex 3"), std::string::npos);
    EXPECT_NE(validate_mesh(MeshData{}), "");
}

// Kept by hand: a new style is tested only once it is added here.
const CarStyle kStyles[] = {CarStyle::hatchback, CarStyle::sedan, CarStyle::pickup,
                            CarStyle::sports,    CarStyle::van,   CarStyle::suv,
                            CarStyle::micro};

TEST(CarMesh, EveryStyleStandsOnItsWheelsFacingForward) {
    for (CarStyle style : kStyles) {
        CarLook look;
        look.style = style;
        const CarMesh car = make_car_mesh(look);
        const std::string name = "style " + std::to_string(static_cast<int>(style));
        SCOPED_TRACE(name);
        expect_well_formed(car.body, name + " body");
        expect_well_formed(car.wheel, name + " wheel");
        expect_well_formed(car.glass, name + " glass");
        for (const MeshData* lamp : {&car.head_lamps, &car.tail_lamps, &car.reverse_lamps}) {
            expect_well_formed(*lamp, name + " lamps");
        }
        EXPECT_GT(signed_volume(car.body), 0.0f);

        const Bounds body = bounds_of(car.body);
        const glm::vec3 s = car.size;
        // Mirrors, bumpers, rails and wings may stand a little proud of the nominal size.
        EXPECT_NEAR(body.hi.x - body.lo.x, s.x, 0.3f);
        EXPECT_NEAR(body.hi.z - body.lo.z, s.z, 0.15f);
        // The top alone is compared, since the nominal height counts from the ground and not from
        // the underside of the body.
        EXPECT_NEAR(body.hi.y, s.y, 0.1f);
        EXPECT_GT(body.lo.y, 0.0f);  // the body clears the ground, the tyres touch it

        const Bounds wheel = bounds_of(car.wheel);
        // The wheel is modelled around its axle at the origin, so its top is at one radius. With
        // the centres also one radius up, the tyres just reach y = 0.
        EXPECT_NEAR(wheel.hi.y, car.wheel_radius, 1e-4f);
        EXPECT_NEAR(wheel.hi.x - wheel.lo.x, car.wheel_width + 0.02f, 1e-3f);  // hub caps
        for (const glm::vec3& c : car.wheel_centres) {
            EXPECT_NEAR(c.y, car.wheel_radius, 1e-5f);
            EXPECT_LT(std::abs(c.z), s.z * 0.5f);
        }
        // Front-left, front-right, rear-left, rear-right; the front is at -Z.
        EXPECT_LT(car.wheel_centres[0].x, 0.0f);
        EXPECT_GT(car.wheel_centres[1].x, 0.0f);
        EXPECT_FLOAT_EQ(car.wheel_centres[0].x, -car.wheel_centres[1].x);
        EXPECT_LT(car.wheel_centres[0].z, car.wheel_centres[2].z);

        // Merging keeps every part's vertices and repeats the wheel four times. The lowest point
        // at 0 shows the wheels were moved to their centres, as the body itself stays above the
        // ground.
        const MeshData merged = merge_car(car);
        EXPECT_EQ(merged.vertices.size(),
                  car.body.vertices.size() + car.glass.vertices.size() +
                      car.head_lamps.vertices.size() + car.tail_lamps.vertices.size() +
                      car.reverse_lamps.vertices.size() + 4 * car.wheel.vertices.size());
        EXPECT_NEAR(bounds_of(merged).lo.y, 0.0f, 1e-4f);
    }
}

TEST(CarMesh, StylesAreTellApartAndLookFieldsApply) {
    // A set drops duplicates, so two styles that agree in both whole centimetres would leave it
    // smaller than the list of styles.
    std::set<std::pair<int, int>> shapes;  // length and height in cm
    for (CarStyle style : kStyles) {
        CarLook look;
        look.style = style;
        const glm::vec3 s = make_car_mesh(look).size;
        shapes.insert({static_cast<int>(s.z * 100), static_cast<int>(s.y * 100)});
    }
    EXPECT_EQ(shapes.size(), std::size(kStyles));

    CarLook look;
    look.style = CarStyle::sedan;
    look.length = 5.0f;
    look.height = 1.3f;
    look.body_colour = {0.1f, 0.8f, 0.2f, 1.0f};
    const CarMesh car = make_car_mesh(look);
    const Bounds b = bounds_of(car.body);
    EXPECT_NEAR(b.hi.z - b.lo.z, 5.0f, 0.15f);
    EXPECT_NEAR(b.hi.y, 1.3f, 0.05f);
    bool painted = false;
    // Exact comparison works only if the paint reaches the vertices unshaded; one such vertex is
    // enough.
    for (const Vertex& v : car.body.vertices) painted = painted || v.colour == look.body_colour;
    EXPECT_TRUE(painted);

    look.stripe_colour = {1, 1, 1, 1};
    const CarMesh striped = make_car_mesh(look);
    int stripe_vertices = 0;
    for (const Vertex& v : striped.body.vertices) stripe_vertices += v.colour == look.stripe_colour;
    EXPECT_GT(stripe_vertices, 0);
    // This car was built before the stripe colour was set, so it serves as the control: the white
    // counted above comes from the stripe and not from another part of the body.
    for (const Vertex& v : car.body.vertices) EXPECT_NE(v.colour, look.stripe_colour);
}

}  // namespace
}  // namespace qv
