#pragma once

#include "platform/render/RenderAssets.h"

namespace qv {

class GameObject;
class Scene;

// Metres from a ramp's surface up to the striped bar across its mouth.
inline constexpr float kHeightBarClearance = 2.5f;

// A pair of steel guard rails along Z, `span` apart (metres, centre to centre), `length` long,
// their posts standing `height` up from y 0 to the rail: one mesh, for a ramp's frame.
MeshRef guard_rails(float length, float span, float height);

// What the car park shows a driver beside its concrete: each floor's number on the pillars, a
// parking sign on the front of the roof, a striped height bar with an arrow up and the deck's
// number at the foot of each ramp, bollards either side of each ramp's mouth, and painted
// arrows from each landing into its deck. Placed under `building`, in the lot's frame.
void add_car_park_fittings(Scene& scene, GameObject& building);

}  // namespace qv
