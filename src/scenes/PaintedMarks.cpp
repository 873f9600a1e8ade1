/*
 * Builds one flat arrow mesh and lays it out as road paint. The mesh is made on the first call and
 * shared from then on, so another arrow costs a scene object and no new geometry.
 */
#include "scenes/PaintedMarks.h"

#include "platform/render/MeshBuild.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "scenes/SceneAssets.h"

namespace qv {

namespace {

constexpr float kPaintHeight = 0.015f;  // metres over the surface: clear of it at any distance

// A triangle facing up, whichever way its corners are given.
void flat_triangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    using namespace mesh_build;
    // The sign of the cross product's y gives the winding: corners (0,0,0), (1,0,0), (0,0,1) give
    // -1, so b and c swap and it becomes +1, in line with the up normal.
    if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
    const glm::vec3 up{0, 1, 0};
    const auto v = [&](glm::vec3 p) { return add_vertex(m, p, up, {0, 0}, glm::vec4(1.0f)); };
    const std::uint32_t ia = v(a), ib = v(b), ic = v(c);
    push_triangle(m, ia, ib, ic);
}

}  // namespace

MeshRef arrow_mesh() {
    static const MeshRef mesh = [] {
        MeshData m;
        // The lift is part of the mesh, so callers pass the surface's own height: at.y 3.4 puts
        // the paint at 3.415 in the parent's space.
        const float y = kPaintHeight, shaft = 0.16f;  // half the shaft's width
        const glm::vec3 tail_l{-shaft, y, 1.3f}, tail_r{shaft, y, 1.3f};
        const glm::vec3 neck_l{-shaft, y, -0.25f}, neck_r{shaft, y, -0.25f};
        flat_triangle(m, tail_l, tail_r, neck_r);
        flat_triangle(m, tail_l, neck_r, neck_l);
        flat_triangle(m, {-0.5f, y, -0.25f}, {0.5f, y, -0.25f}, {0, y, -1.3f});
        return make_mesh_asset("painted arrow", std::move(m));
    }();
    return mesh;
}

GameObject& paint_arrow(Scene& s, GameObject& parent, glm::vec3 at, float yaw) {
    GameObject& o = mesh_object(s, "PaintedArrow", &parent, arrow_mesh(), kRoadPaint, at);
    o.transform().set_local_euler_angles({0, yaw, 0});
    o.get<MeshRenderer>()->casts_shadow = false;
    return o;
}

}  // namespace qv
