/*
 * Turns a camera's fractional viewport into window pixels and its lens settings into a GL
 * projection matrix, pulling zero sizes, planes and angles into a range the maths can take.
 */
#include "platform/render/CameraMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace qv {

glm::ivec4 viewport_pixels(const ViewportRect& vp, glm::ivec2 window_px) {
    const auto edge = [](float f, int size) {
        return std::clamp(static_cast<int>(std::lround(f * static_cast<float>(size))), 0, size);
    };
    // Edges are rounded rather than the width, so two viewports that share an edge fraction meet
    // exactly: 0.5 of 1001 px is 501 for both.
    const int x0 = edge(vp.x, window_px.x), x1 = edge(vp.x + vp.width, window_px.x);
    const int y0 = edge(vp.y, window_px.y), y1 = edge(vp.y + vp.height, window_px.y);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

glm::mat4 camera_projection(const CameraView& camera, glm::vec2 viewport_px) {
    const float aspect = viewport_px.y > 0.0f ? viewport_px.x / viewport_px.y : 1.0f;
    const float near = std::max(camera.near_plane, 1e-4f);
    const float far = std::max(camera.far_plane, near * 1.001f);
    if (camera.ortho_height > 0.0f) {
        const float h = camera.ortho_height * 0.5f, w = h * aspect;
        return glm::ortho(-w, w, -h, h, near, far);
    }
    const float fov = std::clamp(camera.fov_y_degrees, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, near, far);
}

}  // namespace qv
