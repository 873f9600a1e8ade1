#pragma once

#include <string>

#include <glm/glm.hpp>

namespace qv {

// The seven cars of the game, by the index the driving scene's car list uses (stored "Car").
// The car panel of the main menu shows cars 0-4; the garage sells cars 1-6.
struct CarInfo {
    const char* name;
    const char* style;  // body shape, for the model
    glm::vec4 colour;
    int top_speed;        // km/h, as the car's data sheet says
    int acceleration;     // 1..5 stars
    int handling;         // 1..5 stars
    int handling_preset;  // which of the vehicle package's seven handling presets drives it
};

inline constexpr int kCarCount = 7;
const CarInfo& car_info(int index);

}  // namespace qv
