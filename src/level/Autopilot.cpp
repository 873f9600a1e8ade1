#include "level/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/car/CarController.h"
#include "platform/scene/GameObject.h"

namespace qv {

namespace {

constexpr float kKmh = 1.0f / 3.6f;         // m/s per km/h
constexpr float kStill = 0.4f * kKmh;       // m/s: slower than this counts as standing
constexpr float kCreep = 1.3f * kKmh;       // m/s: the last few centimetres to a stop
constexpr float kSpeedGain = 2.5f;          // 1/s: how hard a speed error is corrected
constexpr float kMostAccel = 2.5f;          // m/s², asked of the engine
constexpr float kMostDecel = 5.0f;          // m/s², asked of the brakes
constexpr float kSamePoint = 0.01f;         // metres: closer points are one
constexpr std::size_t kSearchSegments = 3;  // segments ahead searched for the car's place

glm::vec2 flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// Engine force share left at `v` (m/s) of a top speed `top` (m/s), as the car's engine has it.
float engine_share(float v, float top) {
    const float r = std::max(v, 0.0f) / top;
    return std::clamp(1.0f - r * r, 0.05f, 1.0f);
}

// The car's steering limit at `kmh` as a share of its full lock.
float steer_share(const VehicleSettings& s, float kmh) {
    if (kmh <= s.full_lock_speed) return 1.0f;
    const float t = std::min((kmh - s.full_lock_speed) / (s.top_speed - s.full_lock_speed), 1.0f);
    return 1.0f + t * (s.top_speed_steer_fraction - 1.0f);
}

}  // namespace

bool Autopilot::route_changed() const {
    if (route.size() != planned_route_.size()) return true;
    for (std::size_t k = 0; k < route.size(); ++k) {
        const RoutePoint& a = route[k];
        const RoutePoint& b = planned_route_[k];
        if (a.x != b.x || a.z != b.z || a.reverse != b.reverse) return true;
    }
    return false;
}

void Autopilot::plan(glm::vec2 from, const CarController& car) {
    planned_route_ = route;
    planned_ = true;
    legs_.clear();
    leg_ = 0;
    segment_ = 0;
    glm::vec2 last = from;
    std::size_t last_index = 0;
    for (std::size_t k = 0; k < route.size(); ++k) {
        const glm::vec2 p{route[k].x, route[k].z};
        if (legs_.empty() || legs_.back().reverse != route[k].reverse) {
            Leg leg;
            leg.reverse = route[k].reverse;
            leg.points.push_back(last);
            leg.along.push_back(0.0f);
            leg.index.push_back(last_index);
            legs_.push_back(std::move(leg));
        }
        Leg& leg = legs_.back();
        const float step = glm::length(p - leg.points.back());
        if (step < kSamePoint) {
            leg.index.back() = k;
        } else {
            leg.along.push_back(leg.along.back() + step);
            leg.points.push_back(p);
            leg.index.push_back(k);
        }
        last = p;
        last_index = k;
    }
    // A stretch without length (a point on the car's own place) has nothing to drive.
    legs_.erase(std::remove_if(legs_.begin(), legs_.end(),
                               [](const Leg& l) { return l.points.size() < 2; }),
                legs_.end());

    // Speeds at the points: none at a stretch's stop, less the sharper the bend. A bend's
    // radius is its turn over the length it is spread along, and pursuit rounds a sharp corner
    // over about the look-ahead distance.
    const float reach =
        std::max(lookahead, 0.9f * (car.settings.front_axle + car.settings.rear_axle));
    for (Leg& leg : legs_) {
        const float cap = (leg.reverse ? reverse_kmh : cruise_kmh) * kKmh;
        const std::size_t n = leg.points.size();
        leg.corner.assign(n, cap);
        leg.corner.back() = 0.0f;
        for (std::size_t j = 1; j + 1 < n; ++j) {
            const glm::vec2 in = leg.points[j] - leg.points[j - 1];
            const glm::vec2 out = leg.points[j + 1] - leg.points[j];
            const float turn = std::acos(
                std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f));
            const float spread =
                std::clamp(0.5f * (glm::length(in) + glm::length(out)), 0.5f, reach);
            const float curvature = turn / spread;
            const float v = curvature > 1e-4f ? std::sqrt(lateral_accel / curvature) : cap;
            leg.corner[j] = std::clamp(v, corner_kmh * kKmh, cap);
        }
    }
}

float Autopilot::project(const Leg& leg, glm::vec2 p) {
    const std::size_t segments = leg.points.size() - 1;
    float best = std::numeric_limits<float>::max();
    float best_s = leg.along[segment_];
    std::size_t best_seg = segment_;
    for (std::size_t k = segment_; k < std::min(segments, segment_ + kSearchSegments); ++k) {
        const glm::vec2 a = leg.points[k], b = leg.points[k + 1];
        const float len = leg.along[k + 1] - leg.along[k];
        float t = glm::dot(p - a, b - a) / (len * len);
        // Before the first point and past the last the stretch runs on straight.
        const float lo = k == 0 ? -std::numeric_limits<float>::max() : 0.0f;
        const float hi = k + 1 == segments ? std::numeric_limits<float>::max() : 1.0f;
        t = std::clamp(t, lo, hi);
        const float d = glm::length(a + t * (b - a) - p);
        if (d < best) {
            best = d;
            best_s = leg.along[k] + t * len;
            best_seg = k;
        }
    }
    segment_ = best_seg;
    return best_s;
}

glm::vec2 Autopilot::point_at(const Leg& leg, float s) const {
    const std::size_t segments = leg.points.size() - 1;
    std::size_t k = segment_;
    while (k + 1 < segments && leg.along[k + 1] < s) ++k;
    const float len = leg.along[k + 1] - leg.along[k];
    const float t = (s - leg.along[k]) / len;
    return leg.points[k] + t * (leg.points[k + 1] - leg.points[k]);
}

std::size_t Autopilot::next_waypoint() const {
    if (!planned_) return 0;
    if (finished()) return route.size();
    return legs_[leg_].index[std::min(segment_ + 1, legs_[leg_].index.size() - 1)];
}

// Speed (m/s): the least of the stretch's cap, what still allows slowing for the bends and the
// stop ahead, and what the bend the car is in allows.
float Autopilot::wanted_speed(const Leg& leg, float s_car, float to_end, float curvature) const {
    float want = (leg.reverse ? reverse_kmh : cruise_kmh) * kKmh;
    for (std::size_t j = segment_ + 1; j < leg.points.size(); ++j) {
        const float ahead = std::max(leg.along[j] - s_car, 0.0f);
        const float corner = j + 1 == leg.points.size() ? 0.0f : leg.corner[j];
        want = std::min(want, std::sqrt(corner * corner + 2.0f * braking * ahead));
    }
    want = std::min(want, std::max(std::sqrt(2.0f * braking * std::max(to_end, 0.0f)), kCreep));
    if (std::abs(curvature) > 1e-4f) {
        want = std::min(
            want, std::max(std::sqrt(lateral_accel / std::abs(curvature)), corner_kmh * kKmh));
    }
    return want;
}

// Force wanted along the leg: the car's mass times the correction from speed `u` to `want`
// (m/s, along the leg) plus what rolling and air take away, turned into throttle or brake by
// the car's own engine and brakes.
void Autopilot::pedals(DriveInput& d, const VehicleSettings& set, bool reverse, float want,
                       float u) {
    const float dir = reverse ? -1.0f : 1.0f;
    const float accel = std::clamp(kSpeedGain * (want - u), -kMostDecel, kMostAccel);
    const float resist = 0.5f * set.rolling_resistance + set.drag * u * u;
    const float force = set.mass * accel + resist;
    // Off the pedal the engine brakes and the other wheels roll against their resistance; a
    // breath of throttle keeps the engine from braking where only a little slowing is wanted.
    const float coast = set.mass * set.engine_braking + 0.5f * set.rolling_resistance;
    if (force > -0.5f * coast) {
        const float top = (reverse ? set.reverse_top_speed : set.top_speed) * kKmh;
        const float engine = set.max_engine_force * (reverse ? set.reverse_force_factor : 1.0f) *
                             engine_share(u, top);
        d.throttle = dir * std::clamp(force / engine, 0.02f, 1.0f);
    } else {
        d.brake = std::clamp((-force - coast) / set.max_brake_force, 0.0f, 1.0f);
    }
}

void Autopilot::update() {
    CarController* car = object().get<CarController>();
    if (!car) return;
    const VehicleSettings& set = car->settings;
    const Transform& t = object().transform();
    const glm::vec2 pos = flat(t.position());
    glm::vec2 fwd = flat(t.forward());
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec2(0, -1);
    const glm::vec2 right{-fwd.y, fwd.x};
    if (!planned_ || route_changed()) plan(pos, *car);

    DriveInput d;
    const float speed = car->speed_kmh() * kKmh;  // m/s, negative backing up
    if (finished()) {
        d.brake = 1.0f;
        car->held_input = d;
        return;
    }

    const Leg& leg = legs_[leg_];
    const float dir = leg.reverse ? -1.0f : 1.0f;
    const bool last_leg = leg_ + 1 == legs_.size();
    const glm::vec2 rear = pos - fwd * set.rear_axle;
    const float s_rear = project(leg, rear);
    const float s_car = s_rear + dir * set.rear_axle;  // where the car's origin is along the leg
    const std::size_t segments = leg.points.size() - 1;
    const glm::vec2 end = leg.points.back();
    const glm::vec2 end_dir = glm::normalize(end - leg.points[segments - 1]);
    // On the final segment the distance left is measured straight, which is what a stop needs.
    const float to_end =
        segment_ + 1 == segments ? glm::dot(end - pos, end_dir) : leg.along.back() - s_car;
    const float u = speed * dir;  // speed in the leg's direction

    // At the stop: the last one ends the drive; a change of direction waits until the car stands.
    if (to_end <= (last_leg ? stop_tolerance : cusp_tolerance)) {
        d.brake = 1.0f;
        if (last_leg || std::abs(speed) < kStill) {
            ++leg_;
            segment_ = 0;
        }
        car->held_input = d;
        return;
    }

    // Steering: pure pursuit from the rear axle; backing up, the rear leads and goes the way the
    // wheel is turned, so the same law holds with the direction of travel reversed.
    const float wheelbase = set.front_axle + set.rear_axle;
    const float look = std::max(lookahead, 0.9f * wheelbase) + lookahead_time * std::abs(u);
    const glm::vec2 aim = point_at(leg, s_rear + look) - rear;
    const float alpha = std::atan2(glm::dot(aim, right), glm::dot(aim, fwd * dir));
    const float curvature = 2.0f * std::sin(alpha) / std::max(glm::length(aim), 0.5f);
    const float wheel = std::atan(wheelbase * curvature);
    d.steer = std::clamp(wheel / (set.max_steer_angle * steer_share(set, std::abs(speed) / kKmh)),
                         -1.0f, 1.0f);

    const float want = wanted_speed(leg, s_car, to_end, curvature);

    if (u < -kStill * 2.0f) {
        // Still rolling the other way (just after a change of direction): stop first.
        d.brake = 1.0f;
        car->held_input = d;
        return;
    }
    pedals(d, set, leg.reverse, want, u);
    car->held_input = d;
}

void Autopilot::on_destroy() {
    if (CarController* car = object().get<CarController>()) car->held_input.reset();
}

}  // namespace qv
