#pragma once

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace qv {

// Pixel rectangle of a camera's viewport in a window of `window_px`: x, y from the top-left,
// width, height. Never negative; may be empty.
glm::ivec4 viewport_pixels(const ViewportRect& viewport, glm::ivec2 window_px);

// The projection the Renderer uses for `camera` drawn into a viewport of `viewport_px` pixels
// (GL clip space, depth -1..1). With the view matrix it maps world points to the screen, e.g. to
// place a label over a car or to turn a touch into a ray.
glm::mat4 camera_projection(const CameraView& camera, glm::vec2 viewport_px);

}  // namespace qv
