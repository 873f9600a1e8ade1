#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace qv::testing {

// The contrast ratio of two colours as the accessibility guidelines define it (1..21), from sRGB
// channels 0..1.
inline float luminance(glm::vec3 c) {
    auto lin = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

inline float contrast(glm::vec3 a, glm::vec3 b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `c` drawn with its alpha over `under`.
inline glm::vec3 over(glm::vec4 c, glm::vec3 under) {
    return glm::mix(under, glm::vec3(c), c.a);
}

}  // namespace qv::testing
