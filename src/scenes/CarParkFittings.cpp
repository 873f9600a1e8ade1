#include "scenes/CarParkFittings.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/Collider.h"
#include "platform/render/LotTextures.h"
#include "platform/render/MeshBuild.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/scene/Scene.h"
#include "scenes/CarParkBuilding.h"
#include "scenes/PaintedMarks.h"
#include "scenes/SceneAssets.h"

namespace qv {

namespace {

using namespace car_park;
using namespace mesh_build;

const glm::vec4 kRailYellow{0.98f, 0.76f, 0.14f, 1};
const glm::vec4 kPlateGrey{0.22f, 0.24f, 0.28f, 1};

// A sign face on a flat square of `side` metres, facing `normal` (horizontal), its symbol
// upright; the texture holds the faces side by side.
void add_sign(MeshData& m, glm::vec3 centre, glm::vec3 normal, float side, SignFace face) {
    const glm::vec3 up{0, 1, 0};
    const glm::vec3 right = glm::normalize(glm::cross(up, normal)) * (side / 2);
    const glm::vec3 rise = up * (side / 2);
    const float cells = static_cast<float>(SignFace::count);
    // Half a texel in from the cell's edges, so its neighbour never bleeds in.
    const float inset = 0.5f / (128.0f * cells);
    const float u0 = static_cast<float>(face) / cells + inset;
    const float u1 = (static_cast<float>(face) + 1) / cells - inset;
    const glm::vec4 white(1.0f);
    const std::uint32_t a = add_vertex(m, centre - right - rise, normal, {u0, 1}, white);
    const std::uint32_t b = add_vertex(m, centre + right - rise, normal, {u1, 1}, white);
    const std::uint32_t c = add_vertex(m, centre + right + rise, normal, {u1, 0}, white);
    const std::uint32_t d = add_vertex(m, centre - right + rise, normal, {u0, 0}, white);
    push_triangle(m, a, b, c);
    push_triangle(m, a, c, d);
}

// Each floor's number on every face of every pillar that looks onto a driveway, at a driver's
// eye height.
void pillar_numbers(MeshData& m) {
    const float floors[] = {0.0f, kDeckTop[0], kDeckTop[1]};
    const SignFace faces[] = {SignFace::level0, SignFace::level1, SignFace::level2};
    const float off = kPillarSide / 2 + 0.01f;  // metres proud of the face
    const glm::vec3 normals[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (int f = 0; f < 3; ++f) {
        for (float px : kPillarX) {
            for (float pz : kPillarZ) {
                for (const glm::vec3& n : normals) {
                    if (pz == kPillarZ[2] && n.z < 0) continue;  // faces the back wall
                    const glm::vec3 centre{px, floors[f] + 1.6f, pz};
                    add_sign(m, centre + n * off, n, 0.46f, faces[f]);
                }
            }
        }
    }
}

// A striped bar across the mouth of a ramp at `mouth` (x the ramp's middle, y its surface
// there, z), `width` between its walls, with the arrow up and the deck's number over it.
void height_bar(Scene& s, GameObject& building, MeshData& signs, glm::vec3 mouth, float width,
                SignFace deck) {
    const float top_of_wall = mouth.y + 0.6f;
    const float bar_y = mouth.y + kHeightBarClearance + 0.11f;
    // Posts stand on the ramp's walls: a car meets the wall before the post.
    for (int side = -1; side <= 1; side += 2) {
        const float post_h = bar_y - top_of_wall;
        mesh_object(s, "BarPost", &building, assets::box({0.14f, post_h, 0.14f}), kPlateGrey,
                    {mouth.x + side * (width / 2 + 0.125f), top_of_wall + post_h / 2, mouth.z});
    }
    // The band of stripes at a pillar's foot, wrapped along the bar: two stripe pairs each
    // 0.7 m.
    const float span = width + 0.4f;
    GameObject& bar = mesh_object(s, "HeightBar", &building, assets::box({span, 0.22f, 0.12f}),
                                  glm::vec4(1.0f), {mouth.x, bar_y, mouth.z}, assets::pillar(),
                                  {span / 0.7f, 0.07f});
    bar.get<MeshRenderer>()->material().texture_offset = {0, 0.92f};
    const float plate_y = bar_y + 0.11f + 0.42f;
    mesh_object(s, "SignPlate", &building, assets::box({1.7f, 0.84f, 0.06f}), kPlateGrey,
                {mouth.x, plate_y, mouth.z});
    const glm::vec3 front{0, 0, 1};
    const float z = mouth.z + 0.035f;
    add_sign(signs, {mouth.x - 0.4f, plate_y, z}, front, 0.74f, SignFace::arrow_up);
    add_sign(signs, {mouth.x + 0.4f, plate_y, z}, front, 0.74f, deck);
}

constexpr float kBollardRadius = 0.11f, kBollardHeight = 0.95f;  // metres

// Yellow steel with a white reflective band and a dark cap, standing on y 0.
MeshRef bollard_mesh() {
    static const MeshRef mesh = [] {
        MeshData m;
        const glm::vec4 white{0.96f, 0.96f, 0.96f, 1}, cap{0.2f, 0.21f, 0.24f, 1};
        const auto part = [&](float radius, float from, float to, glm::vec4 colour) {
            const glm::mat4 at = glm::translate(glm::mat4(1.0f), {0, (from + to) / 2, 0});
            append_mesh(m, make_cylinder(radius, to - from, 16), at, colour);
        };
        part(kBollardRadius, 0.0f, kBollardHeight - 0.06f, kRailYellow);
        part(kBollardRadius + 0.004f, 0.62f, 0.74f, white);
        part(kBollardRadius * 0.85f, kBollardHeight - 0.06f, kBollardHeight, cap);
        return make_mesh_asset("bollard", std::move(m));
    }();
    return mesh;
}

// Bollards either side of a ramp's mouth, in line with its walls: solid like the walls, and
// like them they count no hit.
void bollards(Scene& s, GameObject& building, glm::vec3 mouth, float width) {
    for (int side = -1; side <= 1; side += 2) {
        GameObject& b = mesh_object(s, "Bollard", &building, bollard_mesh(), glm::vec4(1.0f),
                                    {mouth.x + side * (width / 2 + 0.125f), 0, mouth.z});
        Collider& c = b.add<Collider>();
        c.kind = Collider::Kind::Cylinder;
        c.radius = kBollardRadius;
        c.height = kBollardHeight;
        c.center = {0, kBollardHeight / 2, 0};
    }
}

}  // namespace

MeshRef guard_rails(float length, float span, float height) {
    MeshData m;
    const int posts = std::max(2, static_cast<int>(length / 2.0f) + 1);  // one every 2 m or so
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * span / 2;
        for (int k = 0; k < posts; ++k) {
            const float z = -length / 2 + 0.2f + (length - 0.4f) * k / float(posts - 1);
            add_box(m, {x, height + 0.25f, z}, {0.08f, 0.5f, 0.08f}, kRailYellow);
        }
        for (float y : {height + 0.27f, height + 0.5f}) {
            add_box(m, {x, y, 0}, {0.06f, 0.1f, length - 0.2f}, kRailYellow);
        }
    }
    return make_mesh_asset("guard rails " + std::to_string(length), std::move(m));
}

void add_car_park_fittings(Scene& s, GameObject& building) {
    MeshData signs;
    pillar_numbers(signs);
    // The ramps' mouths: east to deck 1 from z -40, west to deck 2 from z -20 (the surface a
    // metre up each).
    height_bar(s, building, signs, {23, kDeckTop[0] / 32, -41}, 5.0f, SignFace::level1);
    height_bar(s, building, signs, {-23, kDeckTop[1] / 52, -21}, 5.0f, SignFace::level2);
    bollards(s, building, {23, 0, -39.6f}, 5.0f);
    bollards(s, building, {-23, 0, -19.6f}, 5.0f);
    // A parking sign standing on the front of the roof, seen from across the lot.
    const glm::vec3 board{0, kDeckTop[2] + 1.25f, -55.4f};
    mesh_object(s, "ParkingSignBoard", &building, assets::box({2.5f, 2.5f, 0.16f}), kPlateGrey,
                board);
    add_sign(signs, board + glm::vec3(0, 0, 0.085f), {0, 0, 1}, 2.36f, SignFace::parking);
    // Signs keep their own clear colours in the shade of the decks, and light up at night.
    GameObject& faces = mesh_object(s, "Signs", &building,
                                    make_mesh_asset("car park signs", std::move(signs)),
                                    glm::vec4(1.0f), {0, 0, 0}, assets::signs());
    MeshRenderer& r = *faces.get<MeshRenderer>();
    r.material().unlit = true;
    r.casts_shadow = false;

    // Painted arrows from each landing into its deck.
    paint_arrow(s, building, {17.5f, kDeckTop[0], -78.5f}, 90.0f);
    paint_arrow(s, building, {-17.5f, kDeckTop[1], -78.5f}, -90.0f);
}

}  // namespace qv
