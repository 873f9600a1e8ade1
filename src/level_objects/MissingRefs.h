#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Component;

// Scene references that the set-up left empty. A level object with a missing reference skips the
// step that needs it and says so in the debug log, once per field, instead of crashing or writing
// the same line every frame.
class MissingRefs {
public:
    // True when `ref` is set. Otherwise writes
    // "<component> on '<object name>': <field> is not set" the first time this field is missing.
    bool check(const void* ref, const Component& owner, std::string_view component,
               std::string_view field);
    // Writes `what` (prefixed by component and object) once per distinct text; for lists that are
    // too short and similar faults.
    void report(const Component& owner, std::string_view component, std::string_view what);

private:
    std::vector<std::string> reported_;
};

}  // namespace qv
