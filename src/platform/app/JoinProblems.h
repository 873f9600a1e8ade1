#pragma once

#include <string>
#include <vector>

namespace qv {

// Problems found in one check, as one message: "a; b; c".
inline std::string join_problems(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) {
        if (!out.empty()) out += "; ";
        out += p;
    }
    return out;
}

}  // namespace qv
