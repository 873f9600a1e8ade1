#pragma once

#include <glm/glm.hpp>

#include "platform/render/RenderAssets.h"

namespace qv {

class GameObject;
class Scene;

// Road paint on the lot and the decks: thin flat shapes of one colour, which merge with the
// other still items round them into one draw.
inline constexpr glm::vec4 kRoadPaint{0.95f, 0.95f, 0.92f, 1};

// A painted arrow 2.6 m long and 1 m wide lying flat at y 0, pointing towards -Z.
MeshRef arrow_mesh();

// Lays the arrow on the surface at `at` (its middle; at.y the surface's height), pointing along
// `yaw` (degrees; 0 north, towards -Z, positive turns left).
GameObject& paint_arrow(Scene& scene, GameObject& parent, glm::vec3 at, float yaw);

}  // namespace qv
