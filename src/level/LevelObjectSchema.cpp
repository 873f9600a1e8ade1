/*
 * Holds the table of level objects a level file may place, one row each with its own keys, and
 * looks rows up by name. The level reader uses a row to decide which extra keys to accept, which
 * range to test and which default to fill in, so a key added here is read and checked without a
 * change there. Keys are written by position, in the order of ObjectKey's members: name, type, lo,
 * hi, required, fallback, same_as, doc.
 */
#include "level/LevelObjectSchema.h"

namespace qv {

namespace {

using Type = ObjectKey::Type;

// Required, so the fallback of 0 is not used: the reader refuses a walk without an end.
const ObjectKey kToX{"to_x", Type::Number, -500, 500, true, 0, nullptr, "where the walk ends"};
const ObjectKey kToZ{"to_z", Type::Number, -500, 500, true, 0, nullptr, ""};
// a_y copies the object's y when left out, so a mark on a raised deck needs no height of its own;
// a_x and a_z must be given.
const std::vector<ObjectKey> kOneMark = {
    {"a_x", Type::Number, -500, 500, true, 0, nullptr, "the way mark it shows"},
    {"a_z", Type::Number, -500, 500, true, 0, nullptr, ""},
    {"a_y", Type::Number, 0, 20, false, 0, "y", "its height; the object's own by default"}};
const std::vector<ObjectKey> kTwoMarks = {
    {"a_x", Type::Number, -500, 500, true, 0, nullptr, "the first way mark it shows"},
    {"a_z", Type::Number, -500, 500, true, 0, nullptr, ""},
    {"a_y", Type::Number, 0, 20, false, 0, "y", "its height; the object's own by default"},
    {"b_x", Type::Number, -500, 500, true, 0, nullptr, "the second"},
    {"b_z", Type::Number, -500, 500, true, 0, nullptr, ""},
    {"b_y", Type::Number, 0, 20, false, 0, "y", ""}};

}  // namespace

const std::vector<LevelObjectSchema>& level_object_schemas() {
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay good. The shared key lists are copied in at that moment, so the first call must not
    // come from another file's static initialiser, which may run before they are filled.
    static const std::vector<LevelObjectSchema> schemas = {
        {"CameraChangeCheck", "brings the chase camera closer as the car drives in", {}},
        {"Reversetext",
         "shows a hint while the car is in it (4 s at least), and again on each entry",
         {{"text", Type::Text, 0, 0, true, 0, nullptr, "the hint"},
          {"screen_x", Type::Number, 0, 1, false, 0.5f, nullptr,
           "where on the screen: 0 left edge .. 1 right edge"},
          {"screen_y", Type::Number, 0, 1, false, 0.36f, nullptr,
           "0 top edge .. 1 bottom edge; the default is under the parking ring and its message"}}},
        {"CarStopper", "a stop line that holds the car for good", {}},
        {"CarStopper1", "a stop line that holds the car for 2 s, once", {}},
        {"BarrierTrigger",
         "a boom that lifts as the car comes up (the boom across the volume)",
         {}},
        {"Barrier", "a boom at the far end of the volume, swung up as anything comes in", {}},
        {"AtrbiWalk",
         "a pedestrian who crosses to (to_x, to_z) as the car comes, and stops",
         {kToX, kToZ}},
        {"TicketWalking",
         "a pedestrian who walks to (to_x, to_z), then \"Go!\" shows",
         {kToX, kToZ}},
        {"Lighning", "two lamps beside the way that come on as the car arrives", {}},
        {"ParkLight", "a lamp over the volume that comes on as anything arrives", {}},
        {"Sensor", "a beeping zone: the sound plays while something is in it", {}},
        {"FinishLine", "posts that turn from red to green as the car crosses", {}},
        {"Checkpoint",
         "one of a chain shown one at a time, with arrows pointing at it",
         {{"order", Type::Whole, 0, 100, false, 0, nullptr, "its place in the chain"}}},
        {"FirstFloor", "shows a way mark as the car arrives", kOneMark},
        {"Token1flor", "shows two way marks as the car arrives", kTwoMarks},
        {"Token3flor", "shows two way marks as the car arrives", kTwoMarks},
        {"Token9flor", "shows two way marks as the car arrives", kTwoMarks},
        {"Token11flor", "shows two way marks as the car arrives", kTwoMarks},
        {"Token13flor", "shows a way mark as the car arrives", kOneMark},
        {"Token15flor", "shows two way marks as the car arrives", kTwoMarks},
        {"Level6Parking", "shows two way marks as the car arrives", kTwoMarks},
        {"ParkingToken", "shows two way marks as the car arrives", kTwoMarks},
    };
    return schemas;
}

// The match is exact, upper and lower case included; an unknown name gives null, which the caller
// must test for, as level_thing does.
const LevelObjectSchema* find_level_object_schema(std::string_view component) {
    for (const LevelObjectSchema& s : level_object_schemas()) {
        if (component == s.component) return &s;
    }
    return nullptr;
}

}  // namespace qv
