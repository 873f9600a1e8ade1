/*
 * Adds JSON console commands that steer the player's car, move it, hand it to the autopilot and
 * report its state and the level's route. A handler that needs the car looks it up again at each
 * call, so nothing here holds on to a car between commands. Checks come before changes: a command
 * refused with an error leaves the car as it was. Input set by "drive" stays on the car until a
 * later command replaces or clears it, while the autopilot and "route" take the level in play from
 * LevelCatalogue by Gamemanager::getLevel.
 */
#include "scenes/DrivingConsole.h"

#include <cmath>

#include "level/Autopilot.h"
#include "level/BumperSensors.h"
#include "level/Gamemanager.h"
#include "level/LevelCatalogue.h"
#include "platform/app/Console.h"
#include "platform/app/Engine.h"
#include "platform/car/CarController.h"

namespace qv {

namespace {

using nlohmann::json;

// Throws when the tagged object or its CarController is absent, so callers use the reference
// without a check.
CarController& player_car(Engine& engine) {
    GameObject* car = engine.scenes().find_with_tag("Player");
    CarController* cc = car ? car->get<CarController>() : nullptr;
    if (!cc) throw CommandError("there is no player's car in this scene");
    return *cc;
}

// An absent field counts as 0. `lo` must be 0 or -1, since the error text can name only those two:
// -0.5 passes for steer (lo -1) but is refused for brake (lo 0).
float unit(const json& cmd, const char* key, float lo) {
    if (!args::has(cmd, key)) return 0.0f;
    const double v = args::number(cmd, key);
    // Negating the whole range test refuses NaN too, as NaN fails both comparisons.
    if (!(v >= lo && v <= 1.0)) {
        throw CommandError(std::string("field \"") + key + "\" must be " + (lo < 0 ? "-1" : "0") +
                           " to 1");
    }
    return static_cast<float>(v);
}

// What moves the car: held input, a place on the lot, the autopilot.
void add_car_commands(Engine& engine, Console& console) {
    // Replaces the held input whole: {"steer": 0.5} sent after {"throttle": 1} also drops the
    // throttle to 0.
    console.add_command("drive", [&engine](const json& cmd) {
        CarController& car = player_car(engine);
        if (args::has(cmd, "release") && args::boolean(cmd, "release")) {
            car.held_input.reset();
            car.held_keys.reset();
            return json{{"held", false}};
        }
        DriveInput d;
        d.throttle = unit(cmd, "throttle", -1.0f);
        d.brake = unit(cmd, "brake", 0.0f);
        d.steer = unit(cmd, "steer", -1.0f);
        // "keys": the steer is held as the arrow keys hold it, and turns the wheel at their rate.
        const bool keys = args::has(cmd, "keys") && args::boolean(cmd, "keys");
        // Clearing both first leaves just one of the two set when a driver switches between plain
        // and "keys" steering.
        car.held_input.reset();
        car.held_keys.reset();
        (keys ? car.held_keys : car.held_input) = d;
        return json{{"held", true}};
    });
    console.add_command("place", [&engine](const json& cmd) {
        CarController& car = player_car(engine);
        const double x = args::number(cmd, "x"), z = args::number(cmd, "z");
        // Without "yaw" the car is turned to 0 degrees; it doesn't keep its heading.
        const double yaw = args::has(cmd, "yaw") ? args::number(cmd, "yaw") : 0.0;
        // abs(NaN) > 500 is false, so the finite tests are what stop a NaN.
        if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > 500 || std::abs(z) > 500) {
            throw CommandError("x and z must be within 500 m of the lot's centre");
        }
        // Degrees; a huge yaw would leave the car's rotation not finite for every later frame.
        if (!std::isfinite(yaw) || std::abs(yaw) > 3600) {
            throw CommandError("yaw must be -3600 to 3600 degrees");
        }
        Transform& t = car.object().transform();
        // Height is set to 0, the lot's ground, even for a spot under the car park's decks.
        t.set_position({float(x), 0.0f, float(z)});
        t.set_euler_angles({0.0f, float(yaw), 0.0f});
        return json();
    });
    console.add_command("autopilot", [&engine](const json& cmd) {
        CarController& car = player_car(engine);
        const bool on = args::boolean(cmd, "on");
        Autopilot* pilot = car.object().get<Autopilot>();
        if (!on) {
            // Disabled, not removed: a later "on" finds the same component and reuses it.
            if (pilot) pilot->set_enabled(false);
            car.held_input.reset();
            return json();
        }
        // Looked up before the component is added, so a level without data leaves no idle
        // Autopilot on the car.
        const LevelData* level = LevelCatalogue::instance().level(Gamemanager::getLevel);
        if (!level)
            throw CommandError("level " + std::to_string(Gamemanager::getLevel) + " has no route");
        if (!pilot) pilot = &car.object().add<Autopilot>();
        pilot->set_enabled(true);
        // Set at each "on"; after a change of level, send "on" again to give the autopilot the new
        // route.
        pilot->route = level->route;
        return json{{"waypoints", level->route.size()}};
    });
}

// What a driver outside the game reads: the level's route and the car's state.
void add_readout_commands(Engine& engine, Console& console) {
    // The way the autopilot drives the level in play, for drivers outside the game (a browser
    // test steering by touch): its points in metres, and the bay or goal it ends in.
    console.add_command("route", [](const json&) {
        const LevelData* level = LevelCatalogue::instance().level(Gamemanager::getLevel);
        if (!level)
            throw CommandError("level " + std::to_string(Gamemanager::getLevel) + " has no route");
        json points = json::array();
        for (const RoutePoint& p : level->route)
            points.push_back({{"x", p.x}, {"z", p.z}, {"reverse", p.reverse}});
        // A goal of any kind but Bay is reported as "trigger".
        const bool bay = level->goal == LevelData::Goal::Bay;
        return json{{"level", level->number},
                    {"waypoints", points},
                    {"goal", {{"kind", bay ? "bay" : "trigger"},
                              {"x", level->goal_at.x},
                              {"z", level->goal_at.z},
                              {"yaw", level->goal_at.yaw}}}};
    });
    console.add_command("car", [&engine](const json&) {
        CarController& car = player_car(engine);
        const Transform& t = car.object().transform();
        const glm::vec3 p = t.position();
        const glm::vec3 f = t.forward();
        const Autopilot* pilot = car.object().get<Autopilot>();
        const BumperSensors* sensors = car.object().get<BumperSensors>();
        // No reading becomes null, as does a car without sensors, so neither can be mistaken for a
        // distance of 0.
        auto reading = [](std::optional<float> m) { return m ? json(*m) : json(nullptr); };
        // Yaw is worked out from the forward vector: (0, 0, -1) gives 0 and (-1, 0, 0) gives 90.
        // It lies within -180 to 180, so a heading of 270 reads as -90.
        return json{{"name", car.object().name()},
                    {"x", p.x},
                    {"y", p.y},
                    {"z", p.z},
                    {"yaw", glm::degrees(std::atan2(-f.x, -f.z))},
                    {"speed", car.speed_kmh()},
                    {"steer", car.current_input().steer},
                    {"kinematic", car.is_kinematic()},
                    {"autopilot", pilot != nullptr && pilot->enabled()},
                    {"autopilot_done", pilot != nullptr && pilot->finished()},
                    {"sensor_front_m", reading(sensors ? sensors->front_m() : std::nullopt)},
                    {"sensor_rear_m", reading(sensors ? sensors->rear_m() : std::nullopt)}};
    });
}

}  // namespace

// The handlers keep a reference to the engine, which must outlive their last call.
void register_driving_console(Engine& engine, Console& console) {
    add_car_commands(engine, console);
    add_readout_commands(engine, console);
}

}  // namespace qv
