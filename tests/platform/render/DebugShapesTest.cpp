/*
 * Checks the wireframe helpers by the geometry they append, without drawing it. Both tests collect
 * lines in a vector under a model matrix that moves the shape off the origin, then measure the
 * segments: their count, their lengths, or how far their end points lie from the shape's centre.
 */
#include "platform/render/DebugShapes.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>

namespace qv {
namespace {

TEST(DebugShapes, BoxHasTwelveEdgesOfItsSize) {
    std::vector<Line3> lines;
    const glm::mat4 m =
        glm::rotate(glm::translate(glm::mat4(1.0f), {5, 1, -3}), 0.7f, glm::vec3(0, 1, 0));
    append_box_edges(lines, m, {2, 3, 4}, {1, 0, 0, 1});
    ASSERT_EQ(lines.size(), 12u);
    std::map<int, int> by_length;  // centimetres -> count
    // Rounding to whole centimetres absorbs the float error of the rotation, so 2.9999 still
    // counts as 300.
    for (const Line3& l : lines) ++by_length[static_cast<int>(glm::length(l.b - l.a) * 100 + 0.5f)];
    EXPECT_EQ(by_length, (std::map<int, int>{{200, 4}, {300, 4}, {400, 4}}));
    EXPECT_EQ(lines[0].colour, glm::vec4(1, 0, 0, 1));
}

TEST(DebugShapes, CylinderAndSphereLieOnTheirSurface) {
    std::vector<Line3> lines;
    const glm::vec3 centre(2, 1, 0);
    append_cylinder_edges(lines, glm::translate(glm::mat4(1.0f), centre), 0.5f, 2.0f, 12,
                          glm::vec4(1));
    ASSERT_EQ(lines.size(), 2u * 12 + 4);
    for (const Line3& l : lines) {
        for (glm::vec3 p : {l.a, l.b}) {
            // The cylinder's axis is Y, so its radius shows in x and z alone.
            const glm::vec3 d = p - centre;
            EXPECT_NEAR(glm::length(glm::vec2(d.x, d.z)), 0.5f, 1e-4f);
            EXPECT_LE(std::abs(d.y), 1.0f + 1e-4f);
        }
    }
    lines.clear();
    append_sphere_edges(lines, glm::translate(glm::mat4(1.0f), centre), 3.0f, 16, glm::vec4(1));
    ASSERT_EQ(lines.size(), 3u * 16);
    for (const Line3& l : lines) EXPECT_NEAR(glm::length(l.a - centre), 3.0f, 1e-4f);
}

}  // namespace
}  // namespace qv
