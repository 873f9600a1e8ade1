#include "platform/car/SteeringWheel.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

void dot(UiPainter& p, glm::vec2 c, float r, const glm::vec4& colour) {
    p.fill(UiBox{c.x - r, c.y - r, 2 * r, 2 * r}, colour, r);
}

}  // namespace

void SteeringWheel::draw(UiPainter& painter, const UiBox& box) const {
    const float size = std::min(box.w, box.h);
    const glm::vec2 c{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    const float r = size * 0.5f;
    dot(painter, c, r, back_colour);
    // The rim: a light ring, 11% of the wheel's radius thick, inside the back's edge.
    const float rim_out = r * 0.9f, rim_in = r * 0.76f;
    dot(painter, c, rim_out, rim_colour);
    dot(painter, c, rim_in, back_colour);
    // Spokes to the left, right and bottom, drawn as rows of overlapping dots (the painter has
    // no rotated shapes); the marker on the rim shows where the top of the wheel is.
    const float spoke_r = r * 0.07f;
    for (float spoke : {-1.5708f, 1.5708f, 3.14159f}) {
        const float a = angle + spoke;
        const glm::vec2 dir{std::sin(a), -std::cos(a)};
        for (float t = 0.18f; t <= 0.8f; t += 0.06f) dot(painter, c + dir * (r * t), spoke_r, rim_colour);
    }
    dot(painter, c, r * 0.2f, rim_colour);
    dot(painter, c, r * 0.13f, back_colour);
    const glm::vec2 top{std::sin(angle), -std::cos(angle)};
    dot(painter, c + top * ((rim_out + rim_in) * 0.5f), r * 0.12f, marker_colour);
}

}  // namespace qv
