#pragma once

#include <glm/glm.hpp>

#include "platform/ui/UiPainter.h"

namespace qv {

// The game's pictograms, drawn as vector shapes so they stay sharp at any screen size and cost
// no texture. Each is laid out in the largest square that fits its box, centred.
enum class Icon {
    none,
    gas,          // tall pedal plate with grip ridges
    brake,        // wide pedal plate with grip ridges
    reverse,      // arrow pointing back (down the screen)
    steer_left,   // solid triangle pointing left
    steer_right,  // solid triangle pointing right
    wheel,        // steering wheel
    camera,       // camera body and lens
    pause,        // two bars
    arrow_left,   // browse back: a rounded chevron
    arrow_right,  // browse on
    star,         // five-pointed star
    lock,         // padlock
    car,          // a car from the side, in the colour given; windows in `cut`
    home,         // a house
    restart,      // a round arrow
    play,         // a triangle pointing on: go, resume, next
};

// `colour` draws the shape; `cut` is the colour behind it, for the holes and grooves (a
// pedal's ridges, a lens, a keyhole).
void draw_icon(UiPainter& painter, Icon icon, const UiBox& box, const glm::vec4& colour,
               const glm::vec4& cut);

// A row of `count` stars, the first `earned` in `colour`, the rest in `dim`, centred in `box`.
void draw_star_row(UiPainter& painter, const UiBox& box, int count, int earned,
                   const glm::vec4& colour, const glm::vec4& dim);

}  // namespace qv
