#pragma once

#include <glm/glm.hpp>

#include "platform/render/Meshes.h"
#include "platform/vehicle/VehicleSettings.h"

namespace qv {

// The seven cars of the game, by the index the driving scene's car list uses (stored "Car").
// The car panel of the main menu shows cars 0-4; the garage sells cars 1-6.
//
// One row per car: its name, its look and which handling preset drives it. Everything else is
// worked out from the handling, so the data sheet and the drawn car cannot disagree with how the
// car drives: the model is sized to the chassis box and the wheels sit where the physics has
// them.
struct CarInfo {
    const char* name;
    CarStyle style;  // body shape of the model
    glm::vec4 colour;
    glm::vec4 stripe;     // alpha 0: none
    int handling_preset;  // which of the vehicle package's seven handling presets drives it
    // The data sheet, from the handling.
    int top_speed;     // km/h the car reaches flat out on level ground
    int acceleration;  // 1..5 stars, from the engine's pull per kilogram
    int handling;      // 1..5 stars, from the turning circle
};

inline constexpr int kCarCount = 7;
// Indices outside 0..6 read car 0.
const CarInfo& car_info(int index);
VehicleSettings car_settings(int index);
// The look of car `index`, sized to its chassis and wheels.
CarLook car_look(int index);

}  // namespace qv
