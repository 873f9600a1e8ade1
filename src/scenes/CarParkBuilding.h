#pragma once

namespace qv {

class GameObject;
class Scene;

// The multi-storey car park at the north end of the lot, shown in levels 11-25. Metres, in the
// lot's frame (x east, z south, y up):
//   footprint x -20..20, z -85..-55; decks 1 and 2 with their tops at y 3.4 and 6.6, a roof
//   above; a 5 x 3 grid of pillars at x -19, -9.5, 0, 9.5, 19 and z -57, -70, -83 (touching one
//   counts a hit); a back wall along z -85; parapets round the decks.
//   East ramp to deck 1: x 20.5..25.5, from the ground at z -40 up to z -72, then a landing
//   (x 20..25.5, z -85..-72) that opens west onto deck 1.
//   West ramp to deck 2: x -25.5..-20.5, from the ground at z -20 up to z -72, then a landing
//   (x -25.5..-20, z -85..-72) that opens east onto deck 2.
GameObject& build_car_park(Scene& scene);

namespace car_park {
constexpr float kDeckTop[] = {3.4f, 6.6f, 9.8f};  // metres: decks 1, 2 and the roof
constexpr float kPillarX[] = {-19.0f, -9.5f, 0.0f, 9.5f, 19.0f};
constexpr float kPillarZ[] = {-57.0f, -70.0f, -83.0f};
constexpr float kPillarSide = 0.7f;  // metres, square
}  // namespace car_park

}  // namespace qv
