#pragma once

#include <glm/glm.hpp>

#include "platform/ui/UiElement.h"

namespace qv {

// The on-screen steering wheel of the wheel mode: a rim with three spokes and a marker at the
// top, turned by `angle`, on a solid back that shows on any floor.
class SteeringWheel : public UiElement {
public:
    float angle = 0.0f;  // radians the wheel is turned, positive clockwise (steering right)
    glm::vec4 back_colour{0.08f, 0.09f, 0.12f, 0.92f};
    glm::vec4 rim_colour{0.95f, 0.95f, 0.97f, 1.0f};
    glm::vec4 marker_colour{0.98f, 0.66f, 0.13f, 1.0f};

    void draw(UiPainter& painter, const UiBox& box) const override;
};

}  // namespace qv
