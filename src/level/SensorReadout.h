#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/ui/UiElement.h"

namespace qv {

// The parking sensors' readout at the screen's edge: a small car seen from above with four bars
// ahead of it and four behind. The nearer a hit is, the more bars light, from the outer green one
// in to the red one at the bumper.
class SensorReadout : public UiElement {
public:
    static constexpr int kBars = 4;
    // Metres under which each bar lights, outermost first.
    static constexpr float kBarUnder[kBars] = {2.0f, 1.2f, 0.6f, 0.3f};

    std::optional<float> front_m;  // what the sensors read; none: nothing within range
    std::optional<float> rear_m;
    glm::vec4 back_colour{0.08f, 0.09f, 0.12f, 0.85f};
    glm::vec4 car_colour{0.95f, 0.95f, 0.97f, 1.0f};
    glm::vec4 off_colour{0.3f, 0.32f, 0.36f, 0.9f};
    glm::vec4 bar_colour[kBars] = {{0.25f, 0.85f, 0.35f, 1},
                                   {0.85f, 0.85f, 0.2f, 1},
                                   {0.98f, 0.55f, 0.12f, 1},
                                   {0.95f, 0.2f, 0.15f, 1}};

    // How many bars a reading lights, 0..kBars.
    static int lit(std::optional<float> metres);
    void draw(UiPainter& painter, const UiBox& box) const override;
};

}  // namespace qv
