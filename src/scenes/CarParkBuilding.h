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

}  // namespace qv
