#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace qv {

// One mesh vertex. Positions in metres, Y up; uv (0,0) is the top-left of the image.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
    glm::vec2 uv{0.0f};
    glm::vec4 colour{1.0f};  // RGBA 0..1, multiplied with the material colour
};

// Triangles, counter-clockwise when seen from the side the normals point to.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// Checks index count and range and that every value is finite. Returns an empty string when the
// mesh is fine, otherwise what is wrong and where (first bad index or vertex).
std::string validate_mesh(const MeshData& mesh);

}  // namespace qv
