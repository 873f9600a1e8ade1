#pragma once

#include <string_view>
#include <vector>

namespace qv {

// One key a level object accepts in a level file, beyond the x, y, z, yaw, width and length
// every object takes.
struct ObjectKey {
    enum class Type { Number, Whole, Text };
    const char* name;
    Type type;
    float lo = 0.0f;  // numbers and whole numbers: the allowed range
    float hi = 0.0f;
    bool required = false;
    float fallback = 0.0f;  // numbers when not given; "same" keys take the object's own place
    const char* same_as = nullptr;  // "x", "z" or "y": defaults to the object's own
    const char* doc = "";
};

// A level object a level file may place: the component's name, what it does and the keys it
// takes. The level-file reader checks files against these rows; the scene builders' table
// (scenes/LevelObjectTable.h) has a builder for each, under the same name.
struct LevelObjectSchema {
    const char* component;
    const char* doc;
    std::vector<ObjectKey> keys;
};

const std::vector<LevelObjectSchema>& level_object_schemas();
const LevelObjectSchema* find_level_object_schema(std::string_view component);

}  // namespace qv
