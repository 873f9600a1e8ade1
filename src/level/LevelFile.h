#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

// A level file, assets/levels/levelNN.toml. Every key below; any other key is refused.
//
//   name = "First bay"                       the level's name (text), shown at its start
//   goal_text = "Park in the green bay"      one line saying what the level wants (text)
//   night = false                            true: played at night, by the lamps it places
//   [start]  x, z, yaw, y                    where the car starts
//   [goal]   kind = "bay" | "trigger"        park in a bay, or just drive into a goal volume
//            x, z, yaw, y                    the bay's middle; yaw = the heading of a parked car,
//                                            which enters from behind (local +Z)
//            width = 2.9, length = 5.6       metres (bay 2.4..8 wide, 4.6..12 long)
//   [[obstacles]] kind = "cone" | "wall" | "pillar" | "parked_car" | "kerb"
//            x, z, yaw, y; length (walls, kerbs; metres, default 6 and 4); car = 0..6 (parked
//            cars' look); hits = true (false: solid, but touching it counts no hit)
//   [[objects]] component = one of the level objects of level_object_schemas()
//            (level/LevelObjectSchema.cpp), which lists each one's own keys
//            x, z, yaw, y; width, length of its volume (metres, default 3 x 3)
//   [[route]] x, z, reverse = false          the autopilot's waypoints, in order
//
// x, z in metres within 500 of the lot's centre; y in metres above the ground (0..20, default 0:
// the decks of the car park stand higher); yaw in degrees within 360.

// A place on the lot: metres east (x) and south (z) of the lot's centre, and a heading in degrees
// (0 faces north, -Z; positive turns to the left, as seen from above).
struct Placement {
    float x = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    float y = 0.0f;  // metres above the ground
};

// A solid thing the car must not touch; each carries a hit volume a little larger than itself.
struct LevelObstacle {
    enum class Kind { Cone, Wall, Pillar, ParkedCar, Kerb };
    Kind kind = Kind::Cone;
    Placement at;
    float length = 0.0f;  // metres along its heading (walls, kerbs); 0 = the kind's usual size
    int car = 0;          // parked cars: which of the seven looks (0..6)
    bool counts_hits = true;
};

// A level object of the driving scene placed by the level: the component's name, its volume and
// the values of its own keys (checked against its row of level_object_schemas()).
struct LevelThing {
    std::string component;  // e.g. "CameraChangeCheck", "Reversetext", "CarStopper1"
    Placement at;
    float width = 3.0f;   // metres across its heading
    float length = 3.0f;  // metres along its heading
    std::map<std::string, float> numbers;     // every number key of its kind, defaults filled in
    std::map<std::string, std::string> texts;  // every text key of its kind

    float number(const std::string& key) const {
        auto it = numbers.find(key);
        return it == numbers.end() ? 0.0f : it->second;
    }
    std::string text(const std::string& key) const {
        auto it = texts.find(key);
        return it == texts.end() ? std::string() : it->second;
    }
};

struct RoutePoint {
    float x = 0.0f;
    float z = 0.0f;
    bool reverse = false;  // reach this point driving backwards
};

// One level as its file describes it, checked.
struct LevelData {
    int number = 0;
    std::string file;
    std::string name;
    std::string goal_text;  // what the level wants, in one line
    bool night = false;     // played in the dark, lit by its lamps
    Placement start;
    enum class Goal { Bay, Trigger };
    Goal goal = Goal::Bay;
    Placement goal_at;
    float bay_width = 2.9f;   // metres
    float bay_length = 5.6f;  // metres
    std::vector<LevelObstacle> obstacles;
    std::vector<LevelThing> things;
    std::vector<RoutePoint> route;  // the autopilot's way from the start into the goal
};

// What is wrong with a level file, and where.
struct LevelError {
    std::string file;
    int line = 0;
    int column = 0;
    std::string key;
    std::string message;
    // "level03.toml:12:5: obstacles[2].kind: unknown kind "conee" (cone, wall, ...)"
    std::string text() const;
};

using LevelResult = std::variant<LevelData, LevelError>;

// Entries one list of a level file may hold ([[obstacles]], [[objects]], [[route]]): far above
// any real level, low enough that building and unloading one stays quick.
inline constexpr std::size_t kMaxLevelEntries = 1000;

LevelResult parse_level(std::string_view toml_text, const std::string& file_name, int number);
LevelResult load_level(const std::filesystem::path& path, int number);
// assets/levels/levelNN.toml
std::filesystem::path level_file_path(int number);

}  // namespace qv
