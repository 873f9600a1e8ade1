/*
 * Each late update centres the camera above the car, or halfway to its goal, and sets the height
 * from the ground radius to show and the field of view.
 */
#include "platform/vehicle/TopViewCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/CameraComponent.h"
#include "platform/scene/GameObject.h"

namespace qv {

void TopViewCamera::late_update() {
    if (!target) return;
    const glm::vec3 car = target->transform().position();
    glm::vec3 centre = car;
    float reach = 0.0f;  // metres from the centre to the farthest thing to show
    if (GameObject* g = goal ? goal() : nullptr) {
        const glm::vec3 to = g->transform().position();
        centre = 0.5f * (car + to);
        centre.y = car.y;
        reach = 0.5f * glm::length(glm::vec2(to.x - car.x, to.z - car.z));
    }
    const Camera* cam = object().get<Camera>();
    const float half_fov = glm::radians((cam ? cam->field_of_view : 60.0f) * 0.5f);
    // A goal 20 m away with a 60 degree view gives (10 + 7) / tan(30°), about 29 m; the car alone
    // gives about 12 m, raised to min_height.
    const float h = std::clamp((reach + margin) / std::tan(half_fov), min_height, max_height);
    Transform& t = transform();
    t.set_position(centre + glm::vec3(0, h, 0));
    // Looking straight down, screen-up toward -Z.
    t.set_rotation(look_rotation(glm::vec3(0, -1, 0), glm::vec3(0, 0, -1)));
}

}  // namespace qv
