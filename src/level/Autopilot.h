#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "level/LevelFile.h"
#include "platform/scene/Component.h"

namespace qv {

class CarController;
struct DriveInput;
struct VehicleSettings;

// Drives the player's car along a level's solution route through the real car physics, as a
// careful driver would: it follows the route by pure pursuit (steering toward a point a little
// way ahead along the route, taken from the rear axle, the point a car turns about), slows for
// bends and for the stops it must make, stops at every change of direction before it drives the
// other way, and brakes to a standstill on the last point. It reads the car's own settings (wheel
// base, steering lock, engine and brakes), so one set of values serves every car. QA and the
// tests win levels with it.
class Autopilot : public Component {
public:
    std::vector<RoutePoint> route;  // the car's origin is to pass each point in turn
    float cruise_kmh = 12.0f;       // forward, on straight stretches
    float reverse_kmh = 6.0f;       // backing up
    float corner_kmh = 4.0f;        // the least speed through the tightest bend
    float lateral_accel = 1.2f;     // m/s²: sets the speed through bends
    float braking = 1.2f;           // m/s²: planned slowing before bends and stops
    float lookahead = 2.4f;         // metres, the shortest look along the route
    float lookahead_time = 0.45f;   // seconds: the look grows by this times the speed
    float stop_tolerance = 0.05f;   // metres short of the last point that count as there
    float cusp_tolerance = 0.25f;   // metres, at a change of direction

    void update() override;
    void on_destroy() override;
    bool finished() const { return planned_ && leg_ >= legs_.size(); }
    // Index into `route` of the point the car drives to now; route.size() once finished.
    std::size_t next_waypoint() const;

private:
    // A stretch driven in one direction, ending in a stop: the points of the route between two
    // changes of direction, with the distance along the stretch at each point.
    struct Leg {
        bool reverse = false;
        std::vector<glm::vec2> points;   // from the stretch's start to its stop
        std::vector<float> along;        // metres from the start to each point
        std::vector<std::size_t> index;  // route index of each point (0 for the start)
        std::vector<float> corner;       // m/s: the speed allowed at each point
    };

    void plan(glm::vec2 from, const CarController& car);
    bool route_changed() const;
    // Distance along `leg` of the point of it closest to `p`, searched forward from the segment
    // reached so far (the car never goes back along a stretch).
    float project(const Leg& leg, glm::vec2 p);
    glm::vec2 point_at(const Leg& leg, float s) const;
    float wanted_speed(const Leg& leg, float s_car, float to_end, float curvature) const;
    static void pedals(DriveInput& d, const VehicleSettings& set, bool reverse, float want,
                       float u);

    std::vector<Leg> legs_;
    std::vector<RoutePoint> planned_route_;
    bool planned_ = false;
    std::size_t leg_ = 0;
    std::size_t segment_ = 0;  // segment of the current leg the rear axle is on
};

}  // namespace qv
