#include "platform/car/TopViewCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/car/CarController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/time/GameClock.h"
#include "platform/ui/ScreenLayout.h"

namespace qv {

namespace {

constexpr float kPivotHeight = 1.0f;  // m above the car's ground that casts start from

}  // namespace

void TopViewCamera::late_update() {
    if (!target) return;
    const glm::vec3 car = target->transform().position();
    glm::vec3 want_centre = car;
    float reach = 0.0f;  // metres from the centre to the farthest thing to show
    if (GameObject* g = goal ? goal() : nullptr) {
        const glm::vec3 to = g->transform().position();
        want_centre = 0.5f * (car + to);
        reach = 0.5f * glm::length(glm::vec2(to.x - car.x, to.z - car.z));
    }
    want_centre.y = car.y;
    const Camera* cam = object().get<Camera>();
    const float tan_half = std::tan(glm::radians((cam ? cam->field_of_view : 60.0f) * 0.5f));
    const float want_height = std::clamp((reach + margin) / tan_half, min_height, max_height);
    // The ground in view: half the frame's height up and down, its width left and right.
    const UiBox screen = ScreenLayout::current().screen;
    const float aspect = screen.h > 0 ? screen.w / screen.h : 16.0f / 9.0f;
    // A goal too far for the highest frame is left out of it, never the car.
    const float keep_z = std::max(want_height * tan_half - margin, 0.0f);
    const float keep_x = std::max(want_height * tan_half * aspect - margin, 0.0f);
    want_centre.x = std::clamp(want_centre.x, car.x - keep_x, car.x + keep_x);
    want_centre.z = std::clamp(want_centre.z, car.z - keep_z, car.z + keep_z);

    const std::uint64_t frame = clock().frame_count();
    if (frame > last_frame_ + 1) placed_ = false;
    last_frame_ = frame;
    if (!placed_) {
        centre_ = want_centre;
        height_ = want_height;
        placed_ = true;
        reframing_ = false;
    } else {
        const float half_z = height_ * tan_half;
        const float half_x = half_z * aspect;
        const glm::vec3 off = car - centre_;
        if (std::abs(off.x) > half_x - edge || std::abs(off.z) > half_z - edge) reframing_ = true;
        if (reframing_) {
            // Real frame time: the view settles while the game is paused too.
            const float dt = static_cast<float>(clock().real_delta_time());
            const float k = ease_time > 0.0f ? 1.0f - std::exp(-3.0f * dt / ease_time) : 1.0f;
            centre_ = glm::mix(centre_, want_centre, k);
            height_ = glm::mix(height_, want_height, k);
            if (glm::length(centre_ - want_centre) < 0.05f && std::abs(height_ - want_height) < 0.05f)
                reframing_ = false;
        }
        centre_.y = car.y;
    }
    place(car);
}

void TopViewCamera::place(const glm::vec3& car) {
    Transform& t = transform();
    glm::vec3 pos = centre_ + glm::vec3(0, height_, 0);
    PhysicsSystem* physics = engine().system<PhysicsSystem>();
    const CarController* cc = target->get<CarController>();
    const BodyId skip = cc ? cc->body() : BodyId{};
    const glm::vec3 pivot = car + glm::vec3(0, kPivotHeight, 0);
    if (physics) {
        const glm::vec3 over = car + glm::vec3(0, height_ + roof_margin, 0);
        if (auto roof = physics->world().ray_cast(pivot, over, skip)) {
            // Under a roof: below it, south of the car, looking down at it with north still up.
            const float up = std::max(roof->point.y - roof_margin - car.y, kPivotHeight);
            const float back = up / std::tan(glm::radians(under_roof_pitch));
            pos = car + glm::vec3(0, up, back);
            const glm::vec3 ray = pos - pivot;
            const float length = glm::length(ray);
            if (auto hit = physics->world().ray_cast(pivot, pos + ray / length * roof_margin, skip)) {
                const float free = std::max(hit->fraction * (length + roof_margin) - roof_margin, 0.0f);
                pos = pivot + ray / length * std::min(free, length);
            }
            t.set_position(pos);
            t.set_rotation(look_rotation(car - pos));
            return;
        }
    }
    t.set_position(pos);
    // Looking straight down, screen-up toward -Z.
    t.set_rotation(look_rotation(glm::vec3(0, -1, 0), glm::vec3(0, 0, -1)));
}

}  // namespace qv
