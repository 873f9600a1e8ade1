#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

// The cars' models, made in code at load: a curved shell lofted through cross-sections, a
// glass house on it, bumpers, mirrors and lamps, and one wheel mesh for all four. Metres, Y up,
// forward is -Z.

namespace qv {

enum class CarStyle { hatchback, sedan, pickup, sports, van, suv, micro };

struct CarLook {
    glm::vec4 body_colour{0.8f, 0.1f, 0.1f, 1.0f};  // RGBA 0..1 paint
    CarStyle style = CarStyle::sedan;
    // Metres bumper to bumper, side to side, ground to roof; 0 takes the style's usual size.
    float length = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    glm::vec4 stripe_colour{0.0f};  // two stripes over hood, roof and boot; alpha 0: none
    // Wheels where the car's handling has them, metres; 0 takes the style's own.
    float wheel_radius = 0.0f;
    float front_axle = 0.0f;   // ahead of the middle
    float rear_axle = 0.0f;    // behind the middle
    float track_width = 0.0f;  // between the left and right wheel centres
};

// A car as vertex-coloured meshes, one per material: draw each with a white material (the lamps
// with their lit or dark colour) so the paint, trim and tyres keep their own colours. The
// wheels are separate so they can spin and steer. The body stays within its length, width and
// height, so a box of that size is what the player sees.
struct CarMesh {
    // Paint, trim, bumpers and mirrors: one material with the paint's highlight. Origin on the
    // ground under the middle of the car, front at -Z.
    MeshData body;
    MeshData glass;  // windows: dark, lighter towards the roof as if they held the sky
    // Lamp lenses in white, for the material to colour: head lamps at the front, tail (and
    // brake) lamps at the back, and the reversing lamps beside them.
    MeshData head_lamps, tail_lamps, reverse_lamps;
    // One wheel with its hub at the origin and its axle along X; the same mesh fits all four.
    MeshData wheel;
    // Hub positions in body space: front-left, front-right, rear-left, rear-right.
    std::array<glm::vec3, 4> wheel_centres{};
    float wheel_radius = 0.0f;  // metres
    float wheel_width = 0.0f;   // metres
    glm::vec3 size{0.0f};       // metres: full width, height and length of the body
};

CarMesh make_car_mesh(const CarLook& look);

// The whole car with its four wheels in place, as one mesh (garage display, thumbnails).
MeshData merge_car(const CarMesh& car);

}  // namespace qv
