/*
 * Measures the difficulty of the levels in two ways: from the level file alone, and by letting an
 * autopilot drive the level in the real scene, one fixed frame after another. measure_levels joins
 * both into one row for each file that loads, difficulty_table turns the rows into text, and
 * print_level_report builds the silent engine, prints the table and derives the exit code. The
 * level and the car reach the scene through the engine's store, so both are written before the
 * scene is loaded.
 */
#include "scenes/LevelReport.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include <glm/glm.hpp>

#include "level/Autopilot.h"
#include "level/Gamemanager.h"
#include "level/LevelCatalogue.h"
#include "platform/app/Engine.h"
#include "launch/AssembledEngine.h"
#include "platform/scene/GameObject.h"
#include "platform/vehicle/VehiclePresets.h"
#include "scenes/CarCatalogue.h"
#include "scenes/GameScenes.h"
#include "state/SaveKeys.h"

namespace qv {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMostSeconds = 120.0;  // game time allowed for one level

const char* panel_of(int level) {
    return level <= 9 ? "Beginner" : level <= 19 ? "Advanced" : "Expert";
}

float widest_car_m() {
    float w = 0;
    for (int n = 0; n < kCarCount; ++n) w = std::max(w, car_look(n).width);
    return w;
}

}  // namespace

// Sums straight segments on the ground plane, x and z, so height does not count. The car is taken
// to set off forwards: a route flagged forward, reverse, reverse, forward has 2 reversals, and one
// that begins in reverse already has 1.
LevelDifficulty level_difficulty(const LevelData& d) {
    LevelDifficulty r;
    r.level = d.number;
    r.panel = panel_of(d.number);
    glm::vec2 at{d.start.x, d.start.z};
    bool reverse = false;
    for (const RoutePoint& p : d.route) {
        const glm::vec2 next{p.x, p.z};
        r.route_m += glm::length(next - at);
        at = next;
        if (p.reverse != reverse) ++r.reversals;
        reverse = p.reverse;
    }
    // A 3.0 m bay with a widest car of 2.0 m leaves 0.5 m on each side.
    if (d.goal == LevelData::Goal::Bay) r.clearance_m = 0.5f * (d.bay_width - widest_car_m());
    return r;
}

std::vector<LevelDifficulty> measure_levels(Engine& engine, int car) {
    std::vector<LevelDifficulty> rows;
    for (int n = 1; n <= Gamemanager::kLevels; ++n) {
        const LevelResult file = load_level(level_file_path(n), n);
        const LevelData* d = std::get_if<LevelData>(&file);
        if (!d) continue;
        LevelDifficulty r = level_difficulty(*d);
        engine.store().set_int(keys::Level, n);
        engine.store().set_int(keys::Car, car);
        // If the scene does not load, the row is still kept with the file's figures, and
        // autopilot_s stays at -1.
        if (engine.scenes().load_now("NewMainScene")) {
            // This first frame runs before the autopilot is added and is not part of the measured
            // time.
            engine.frame(kFrame);
            GameObject* player = engine.scenes().find_with_tag("Player");
            GameObject* won = engine.scenes().find("LevelCompletePanel", true);
            const LevelData* built = LevelCatalogue::instance().level(n);
            if (player && won && built) {
                player->add<Autopilot>().route = built->route;
                for (double t = 0; t < kMostSeconds; t += kFrame) {
                    engine.frame(kFrame);
                    if (won->active_self()) {
                        // The frame just run counts too, so a win on the first one reads 1/60 s,
                        // not 0.
                        r.autopilot_s = t + kFrame;
                        break;
                    }
                }
                // Read after a win and after a timeout alike.
                r.hits = Gamemanager::counter;
            }
        }
        rows.push_back(r);
    }
    return rows;
}

std::string difficulty_table(const std::vector<LevelDifficulty>& rows) {
    std::ostringstream out;
    out << "| level | panel | route (m) | reversals | bay clearance (m) | autopilot (s) |\n"
        << "|---:|---|---:|---:|---:|---:|\n";
    char line[160];
    for (const LevelDifficulty& r : rows) {
        char clearance[16] = "goal volume";
        if (r.clearance_m >= 0) std::snprintf(clearance, sizeof clearance, "%.2f", r.clearance_m);
        char time[16] = "not won";
        if (r.autopilot_s >= 0) std::snprintf(time, sizeof time, "%.1f", r.autopilot_s);
        std::snprintf(line, sizeof line, "| %d | %s | %.0f | %d | %s | %s |\n", r.level,
                      r.panel.c_str(), r.route_m, r.reversals, clearance, time);
        out << line;
    }
    return out.str();
}

int print_level_report() {
    try {
        // Called only for its exception: unusable presets end the run with a message before an
        // engine is built.
        vehicle_presets();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "quorvale: %s\n", e.what());
        return 1;
    }
    EngineParts silent;
    silent.audio.silent = true;
    AssembledEngine parts(std::move(silent));
    register_game_scenes(parts.engine());
    const std::vector<LevelDifficulty> rows = measure_levels(parts.engine(), 0);
    parts.engine().scenes().unload_all();
    std::fputs(difficulty_table(rows).c_str(), stdout);
    std::printf("\nautopilot with car 0 (%s); clearance for the widest car (%.2f m)\n",
                car_info(0).name, widest_car_m());
    // Success needs every row won in time and without a single hit.
    const bool all_won = std::all_of(rows.begin(), rows.end(), [](const LevelDifficulty& r) {
        return r.autopilot_s >= 0 && r.hits == 0;
    });
    return all_won ? 0 : 1;
}

}  // namespace qv
