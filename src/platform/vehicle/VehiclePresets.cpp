/*
 * Turns the text of a TOML file into one VehicleSettings per car, all or nothing: a single problem
 * anywhere yields an empty list and a message. Inside the parser a problem travels as a thrown
 * Problem, from the reader of one car up to parse_vehicle_presets, which turns it into the error
 * string. The shared list is loaded once per process, and its outcome, good or bad, is kept. An
 * empty list can stand for failure because a successful parse holds exactly kVehiclePresetCount
 * cars.
 */
#include "platform/vehicle/VehiclePresets.h"

#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include <toml++/toml.h>

#include "platform/app/AssetFolder.h"
#include "platform/app/JoinProblems.h"

namespace qv {

namespace {

// The first problem ends the read: later keys could only repeat it.
struct Problem {
    // Complete when thrown, place included; it is copied to the caller's error string as it
    // stands.
    std::string message;
};

// Sets the chassis box's height and offset so that, at rest, it spans `bottom` to `top` metres
// above the ground: the body as it is drawn. Needs the wheels and springs set first.
void body_between(VehicleSettings& s, float bottom, float top) {
    // With bottom 0.2, top 1.4 and a rest height of 0.5, the half height is 0.6 and the offset 0.8
    // - 0.5 = 0.3, so the box spans 0.5 + 0.3 ± 0.6, which is 0.2 to 1.4 again.
    s.chassis_half_extents.y = 0.5f * (top - bottom);
    s.chassis_offset = 0.5f * (top + bottom) - rest_height(s);
}

// Reads one car's table and remembers each key asked for, so that no_others() can find the
// leftovers. It keeps only a reference to the table, which must outlive it.
class CarReader {
public:
    CarReader(const toml::table& table, std::string file, std::string car)
        : table_(table), file_(std::move(file)), car_(std::move(car)) {}

    // Being noreturn, it lets number(), text() and drive_wheels() end in a call to it without
    // returning a value.
    [[noreturn]] void fail(const toml::node* at, const std::string& message) const {
        throw Problem{place(at) + car_ + ": " + message};
    }
    // "FILE:LINE:COLUMN: " of a node of the table, or of the table itself.
    std::string place(const toml::node* at = nullptr) const {
        const toml::source_region r = at ? at->source() : table_.source();
        return file_ + ":" + std::to_string(r.begin.line) + ":" + std::to_string(r.begin.column) +
               ": ";
    }

    float number(const char* key) {
        const toml::node* n = need(key);
        // value_exact does not convert between types, so whole numbers need their own try: 1250
        // and 1250.0 are both accepted, while "1250" in quotes is refused.
        if (auto i = n->value_exact<std::int64_t>()) return static_cast<float>(*i);
        if (auto d = n->value_exact<double>()) return static_cast<float>(*d);
        fail(n, std::string(key) + " must be a number");
    }
    std::string text(const char* key) {
        const toml::node* n = need(key);
        if (auto s = n->value_exact<std::string>()) return *s;
        fail(n, std::string(key) + " must be a string");
    }
    // Every key of the table must have been read: a typo is refused, not ignored.
    void no_others() const {
        // Call it only after the last read: a key not yet asked for would be reported as unknown.
        for (auto&& [k, v] : table_) {
            if (!read_.count(std::string(k.str())))
                fail(&v, "unknown key '" + std::string(k.str()) + "'");
        }
    }

private:
    const toml::node* need(const char* key) {
        read_.insert(key);
        const toml::node* n = table_.get(key);
        // A missing key has no node to point at, so the message gives the place of the car's
        // table.
        if (!n) fail(nullptr, "'" + std::string(key) + "' is missing");
        return n;
    }

    const toml::table& table_;
    std::string file_;
    std::string car_;
    std::set<std::string> read_;
};

DriveWheels drive_wheels(CarReader& r, const std::string& name) {
    if (name == "front") return DriveWheels::front;
    if (name == "rear") return DriveWheels::rear;
    if (name == "all") return DriveWheels::all;
    r.fail(nullptr, "drive = \"" + name + "\" must be \"front\", \"rear\" or \"all\"");
}

VehicleSettings read_car(const toml::table& table, const std::string& file, int index) {
    // Messages name the car by its number, and by its name once that is known to be one.
    std::string label = "car " + std::to_string(index);
    // A missing or non-string name is passed over here; r.text("name") below then reports it under
    // the number alone.
    if (auto name = table["name"].value_exact<std::string>()) label += " (" + *name + ")";
    CarReader r(table, file, label);
    VehicleSettings s;
    s.name = r.text("name");
    s.chassis_half_extents.x = r.number("chassis_half_width");
    s.chassis_half_extents.z = r.number("chassis_half_length");
    s.mass = r.number("mass");
    s.wheel_radius = r.number("wheel_radius");
    s.wheel_width = r.number("wheel_width");
    s.front_axle = r.number("front_axle");
    s.rear_axle = r.number("rear_axle");
    s.track_width = r.number("track_width");
    s.wheel_connection_height = r.number("wheel_connection_height");
    s.drive = drive_wheels(r, r.text("drive"));
    s.suspension_rest_length = r.number("suspension_rest_length");
    s.suspension_stiffness = r.number("suspension_stiffness");
    s.suspension_damping = r.number("suspension_damping");
    s.suspension_max_travel = r.number("suspension_max_travel");
    s.friction_slip = r.number("friction_slip");
    s.roll_influence = r.number("roll_influence");
    s.max_engine_force = r.number("max_engine_force");
    s.max_brake_force = r.number("max_brake_force");
    s.reverse_force_factor = r.number("reverse_force_factor");
    s.top_speed = r.number("top_speed");
    s.reverse_top_speed = r.number("reverse_top_speed");
    s.drag = r.number("drag");
    s.rolling_resistance = r.number("rolling_resistance");
    s.engine_braking = r.number("engine_braking");
    s.max_steer_angle = r.number("max_steer_angle");
    s.full_lock_speed = r.number("full_lock_speed");
    s.top_speed_steer_fraction = r.number("top_speed_steer_fraction");
    s.steering_speed = r.number("steering_speed");
    // These two have no field of their own in the settings; they are read before no_others() so
    // that it accepts them.
    const float bottom = r.number("body_bottom");
    const float top = r.number("body_top");
    r.no_others();
    // Written as a negation so that a NaN, which TOML can express, is refused too.
    if (!(top > bottom)) r.fail(nullptr, "body_top must be above body_bottom");
    body_between(s, bottom, top);
    // check() names the car itself.
    const std::vector<std::string> problems = check(s);
    if (!problems.empty())
        throw Problem{r.place() + "car " + std::to_string(index) + ": " + join_problems(problems)};
    return s;
}

}  // namespace

std::vector<VehicleSettings> parse_vehicle_presets(std::string_view toml_text,
                                                   const std::string& file_name,
                                                   std::string* error) {
    try {
        const toml::table root = toml::parse(toml_text, file_name);
        // Runs before the count, so a misspelt [[cars]] is reported at its own line and not as a
        // file with 0 cars.
        for (auto&& [k, v] : root) {
            if (k.str() != "car") {
                const toml::source_region r = v.source();
                throw Problem{file_name + ":" + std::to_string(r.begin.line) + ":" +
                              std::to_string(r.begin.column) + ": unknown key '" +
                              std::string(k.str()) + "' (the file holds [[car]] tables)"};
            }
        }
        const toml::array* cars = root["car"].as_array();
        // A missing car key, or one that is not an array, counts as 0 and fails below, so cars is
        // not null in the loop.
        const std::size_t count = cars ? cars->size() : 0;
        if (count != static_cast<std::size_t>(kVehiclePresetCount)) {
            throw Problem{file_name + ": holds " + std::to_string(count) + " [[car]] tables; the " +
                          "game has " + std::to_string(kVehiclePresetCount) + " cars"};
        }
        std::vector<VehicleSettings> out;
        for (const toml::node& car : *cars) {
            const toml::table* table = car.as_table();
            if (!table) throw Problem{file_name + ": car must be a [[car]] table"};
            // The size before the push is the car's number, so messages count from car 0.
            out.push_back(read_car(*table, file_name, static_cast<int>(out.size())));
        }
        return out;
    } catch (const toml::parse_error& e) {
        *error = file_name + ":" + std::to_string(e.source().begin.line) + ":" +
                 std::to_string(e.source().begin.column) + ": " + std::string(e.description());
    } catch (const Problem& p) {
        *error = p.message;
    }
    return {};
}

std::vector<VehicleSettings> load_vehicle_presets(const std::filesystem::path& path,
                                                  std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path.string();
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    // Messages carry the file's name without its folders.
    return parse_vehicle_presets(text.str(), path.filename().string(), error);
}

const std::vector<VehicleSettings>& vehicle_presets() {
    // Read once, from whichever thread first asks (the scenes' builders, the start-up work).
    static std::once_flag once;
    static std::vector<VehicleSettings> presets;
    static std::string error;
    // A failed load returns normally, so it also uses up the flag: later calls throw the same
    // error without reading the file again. Threads arriving during the load wait for it, and
    // nothing changes the list afterwards, so it is read without a lock.
    std::call_once(once,
                   [] { presets = load_vehicle_presets(asset_folder() / "vehicles.toml", &error); });
    if (presets.empty()) throw std::runtime_error("the cars' handling: " + error);
    return presets;
}

VehicleSettings vehicle_preset(int index) {
    // Checked before the file is touched, so a bad index throws out_of_range even when the file
    // cannot be used. The result is a copy the caller may change.
    if (index < 0 || index >= kVehiclePresetCount) {
        throw std::out_of_range("vehicle_preset: index " + std::to_string(index) +
                                " is outside 0.." + std::to_string(kVehiclePresetCount - 1));
    }
    return vehicle_presets()[static_cast<std::size_t>(index)];
}

}  // namespace qv
