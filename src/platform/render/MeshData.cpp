/*
 * Checks a mesh before use and stops at the first problem, so later tests can rely on earlier ones
 * having passed.
 */
#include "platform/render/MeshData.h"

namespace qv {

namespace {

// N is deduced from the argument, so one helper serves the 2, 3 and 4 component fields.
template <int N>
bool finite(const glm::vec<N, float>& v) {
    return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v));
}

}  // namespace

std::string validate_mesh(const MeshData& mesh) {
    if (mesh.vertices.empty() || mesh.indices.empty()) return "mesh has no triangles";
    if (mesh.indices.size() % 3 != 0) {
        return "mesh index count " + std::to_string(mesh.indices.size()) +
               " is not a multiple of 3";
    }
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        // With 4 vertices, indices 0 to 3 pass and 4 fails. Indices are unsigned, so a -1 stored
        // as one becomes huge and fails too.
        if (mesh.indices[i] >= mesh.vertices.size()) {
            return "mesh index " + std::to_string(i) + " is " + std::to_string(mesh.indices[i]) +
                   " but there are only " + std::to_string(mesh.vertices.size()) + " vertices";
        }
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        if (!finite(v.position) || !finite(v.normal) || !finite(v.uv) || !finite(v.colour))
            return "mesh vertex " + std::to_string(i) + " has a NaN or infinite value";
    }
    return {};
}

}  // namespace qv
