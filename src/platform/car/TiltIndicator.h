#pragma once

#include <glm/glm.hpp>

#include "platform/ui/UiElement.h"

namespace qv {

// Shows how far the tilt mode steers: a knob on a bar, in the middle when straight, at an end at
// full lock, on a solid back that shows on any floor.
class TiltIndicator : public UiElement {
public:
    float steer = 0.0f;  // -1 (full left) .. 1 (full right)
    glm::vec4 back_colour{0.08f, 0.09f, 0.12f, 0.92f};
    glm::vec4 track_colour{0.95f, 0.95f, 0.97f, 1.0f};
    glm::vec4 knob_colour{0.98f, 0.66f, 0.13f, 1.0f};

    void draw(UiPainter& painter, const UiBox& box) const override;
};

}  // namespace qv
