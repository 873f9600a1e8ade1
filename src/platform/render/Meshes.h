#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

// Procedural meshes made at load time. Metres, Y up, forward is -Z. Sizes below 1 mm are raised
// to 1 mm and segment counts are kept within 3..256, so every result is a drawable mesh.

namespace qv {

// Box of `size` (full extents) centred on the origin; each face has uv 0..1, upright on the sides.
MeshData make_box(glm::vec3 size);

// Cylinder along Y, centred on the origin, with flat caps; `segments` around.
MeshData make_cylinder(float radius, float height, int segments);

// Flat ground in the XZ plane at y = 0, facing up, centred; uv runs 0..uv_repeat across it.
MeshData make_plane(glm::vec2 size, glm::vec2 uv_repeat = glm::vec2(1.0f));

// Wedge standing on y = 0, centred in X and Z: `width` across X, `length` along Z, rising from
// height 0 at z = +length/2 to `height` at z = -length/2, so a car driving forward climbs it.
MeshData make_ramp(float width, float length, float height);

// Appends `part` moved by `transform`, its vertex colours multiplied by `colour`.
void append_mesh(MeshData& into, const MeshData& part, const glm::mat4& transform,
                 glm::vec4 colour = glm::vec4(1.0f));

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

// A car as vertex-coloured meshes: draw them with a white material so the paint, glass, tyres
// and lights keep their own colours. The wheels are separate so they can spin and steer. The
// body stays within its length, width and height (bumpers, mirrors and lights sit flush), so a
// box of that size is what the player sees.
struct CarMesh {
    // Everything but the wheels. Origin on the ground under the middle of the car, front at -Z.
    MeshData body;
    // One wheel with its hub at the origin and its axle along X; the same mesh fits all four.
    MeshData wheel;
    // Hub positions in body space: front-left, front-right, rear-left, rear-right.
    std::array<glm::vec3, 4> wheel_centres{};
    float wheel_radius = 0.0f;  // metres
    float wheel_width = 0.0f;   // metres
    glm::vec3 size{0.0f};       // metres: full width, height and length of the body
};

CarMesh make_car_mesh(const CarLook& look);

// The body with its four wheels in place, as one mesh (garage display, thumbnails).
MeshData merge_car(const CarMesh& car);

}  // namespace qv
